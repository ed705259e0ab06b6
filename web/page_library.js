// SPDX-License-Identifier: MIT
// The page's side of the program's two calls out, linked into the module
// with --js-library.  Module.wake, once the program waits, resumes it: it
// runs on until it waits again or ends, and then Module.wake returns.
mergeInto(LibraryManager.library, {
	tarnvelk_page_wait__deps: ['$Asyncify'],
	tarnvelk_page_wait: function () {
		Asyncify.handleSleep(function (wake) {
			Module['wake'] = wake;
		});
	},
	tarnvelk_page_ended: function (exit_status) {
		Module['wake'] = null;
		Module['exit_status'] = exit_status;
	},
});

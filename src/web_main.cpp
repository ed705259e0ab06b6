// SPDX-License-Identifier: MIT
// The web page's entry, as main.cpp is the console program's: one whole
// session of the dialogue.  It waits for replies inside the platform layer,
// which returns to the page meanwhile, and hands its exit status to the
// page, as a process exit hands it to the shell.
#include "platform.h"
#include "dialogue.h"

// The page's side, in web/page_library.js.
extern "C" void tarnvelk_page_ended(int exit_status);

extern "C" void tarnvelk_run()
{
	tarnvelk::platform_setup_streams();
	tarnvelk_page_ended(tarnvelk::run_dialogue(tarnvelk::stdin_fd, tarnvelk::stdout_fd));
}

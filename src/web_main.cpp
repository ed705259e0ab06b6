// SPDX-License-Identifier: MIT
// The web page's entry, as main.cpp is the console program's: one whole
// session of the dialogue.  It waits for replies inside the platform layer,
// which returns to the page meanwhile, and hands its exit status to the
// page, as a process exit hands it to the shell.  Besides, the page may ask
// for a number written as the dialogue writes its results, for the table
// it makes of the cases.
#include "platform.h"
#include "dialogue.h"
#include "result_format.h"

// The page's side, in web/page_library.js.
extern "C" void tarnvelk_page_ended(int exit_status);

extern "C" void tarnvelk_run()
{
	tarnvelk::platform_setup_streams();
	tarnvelk_page_ended(tarnvelk::run_dialogue(tarnvelk::stdin_fd, tarnvelk::stdout_fd));
}

// The value in the result format, padding and all, ended by a NUL.
extern "C" const char *tarnvelk_format_result(double value)
{
	static char field[tarnvelk::result_field_max + 1];
	field[tarnvelk::format_result(value, field)] = '\0';
	return field;
}

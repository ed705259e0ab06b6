// SPDX-License-Identifier: MIT
// The web page's entry, as main.cpp is the console program's: one whole run
// of the dialogue over the input handed to the platform layer, giving the
// exit status.
#include "platform.h"
#include "tarnvelk.h"

extern "C" int tarnvelk_run()
{
	tarnvelk::platform_setup_streams();
	return tarnvelk::run_dialogue(tarnvelk::stdin_fd, tarnvelk::stdout_fd);
}

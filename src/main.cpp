// SPDX-License-Identifier: MIT
#include "platform.h"
#include "dialogue.h"

int main()
{
	// Must come before any read or write on the standard streams.
	tarnvelk::platform_setup_streams();
	// The dialogue's result becomes the program's exit status.
	return tarnvelk::run_dialogue(tarnvelk::stdin_fd, tarnvelk::stdout_fd);
}

// SPDX-License-Identifier: MIT
// The console dialogue of tarnvelk.
#ifndef TARNVELK_DIALOGUE_H
#define TARNVELK_DIALOGUE_H

namespace tarnvelk {

// Runs the whole dialogue on the given descriptors and gives the exit
// status: 1 when the user is done or the input ends, 2 when input could
// not be read or output written (after one line on standard error).
int run_dialogue(int in_fd, int out_fd);

} // namespace tarnvelk

#endif

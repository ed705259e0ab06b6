// SPDX-License-Identifier: MIT
// Replies: numbers taken from the console's input by the reply scanner.
//
// White space is skipped, then the scanner takes the longest run that is,
// or could still become, a number; the character that ends the run stays in
// the input for the next reply.  A whole number is stored and gives read.
// Anything else (a word, a lone sign, "1e+") stores nothing, is dropped
// together with everything up to the next white space, and gives
// unreadable, so that asking again always moves on.  The end of the input
// before a whole number gives end.
#ifndef TARNVELK_REPLIES_H
#define TARNVELK_REPLIES_H

#include <cstdint>

#include "console.h"
#include "reply_scanner.h"

namespace tarnvelk {

enum class reply { read, unreadable, end };

reply read_integer(console &con, std::int32_t &value);
// scratch holds the text of a real that the fast path leaves to the scan.
reply read_real(console &con, real_scan &scratch, double &value);

} // namespace tarnvelk

#endif

// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the whole dialogue as its standard input, once
// whole and once in pieces whose sizes the fuzzer chooses, so that any
// reply can straddle two reads.  Both runs must write the same bytes, end
// with status 1, ask at most one question per byte of input (and the
// first), and write only what the output grammar allows.
//
// The input's last byte says, in its top three bits, how many of the bytes
// before it give the sizes of the pieces, taken in turn; the bytes before
// those are the dialogue's input.  A text that ends in a line break is then
// its own input, but for that line break, in one piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "output_grammar.h"
#include "scripted_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	std::size_t size_count = size > 0 ? std::min<std::size_t>(data[size - 1] >> 5U, size - 1) : 0;
	std::size_t input_size = size > 0 ? size - 1 - size_count : 0;
	std::vector<std::size_t> sizes;
	for (std::size_t i = input_size; i < input_size + size_count; i++)
		sizes.push_back(std::size_t{data[i]} + 1);
	const std::string_view input(reinterpret_cast<const char *>(data), input_size);

	scripted::run whole;
	whole.input = input;
	scripted::run_dialogue(whole);
	scripted::run pieces;
	pieces.input = input;
	pieces.cuts = scripted::cuts_every(input.size(), sizes);
	scripted::run_dialogue(pieces);

	if (whole.status != 1 || pieces.status != 1 || pieces.output != whole.output)
		std::abort();
	output_grammar::verdict v = output_grammar::check(whole.output);
	if (!v.legal || v.prompts > input_size + 1)
		std::abort();
	return 0;
}

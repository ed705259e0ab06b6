// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the whole dialogue as its standard input, once
// whole and once in pieces whose sizes the fuzzer chooses, so that any
// reply can straddle two reads.  Both runs must write the same bytes, end
// with status 1, ask at most one question per byte of input (and the
// first), and write only what the output grammar allows.  The same input
// after a byte order mark, as UTF-8 or as UTF-16 of either order with
// each byte the code unit of the same number, in the same pieces, must
// read the same, unless it begins with a mark of its own.
//
// The input's last byte says, in its top three bits, how many of the bytes
// before it give the sizes of the pieces, taken in turn; the bytes before
// those are the dialogue's input.  A text that ends in a line break is then
// its own input, but for that line break, in one piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "output_grammar.h"
#include "scripted_platform.h"

namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_le_mark = "\xFF\xFE";
constexpr std::string_view utf16_be_mark = "\xFE\xFF";

bool starts_with_a_mark(std::string_view input)
{
	return input.starts_with(utf8_mark) || input.starts_with(utf16_le_mark) ||
	       input.starts_with(utf16_be_mark);
}

// The input after the mark, in the mark's encoding; a byte beyond ASCII
// becomes the character of the same number, beyond ASCII as well.
std::string marked(std::string_view mark, std::string_view input)
{
	std::string file(mark);
	for (char c : input) {
		if (mark == utf16_le_mark)
			file += {c, '\0'};
		else if (mark == utf16_be_mark)
			file += {'\0', c};
		else
			file += c;
	}
	return file;
}

} // namespace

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
	for (std::string_view mark : {utf8_mark, utf16_le_mark, utf16_be_mark}) {
		if (starts_with_a_mark(input))
			break;
		const std::string file = marked(mark, input);
		scripted::run as_written;
		as_written.input = file;
		as_written.cuts = scripted::cuts_every(file.size(), sizes);
		scripted::run_dialogue(as_written);
		if (as_written.status != 1 || as_written.output != whole.output)
			std::abort();
	}
	output_grammar::verdict v = output_grammar::check(whole.output);
	if (!v.legal || v.prompts > input_size + 1)
		std::abort();
	return 0;
}

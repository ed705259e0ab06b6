// SPDX-License-Identifier: MIT
// The shape of every output the program can write, stated on its own so
// that it can judge the dialogue from outside: the banner, the menu (again
// after each unreadable reply), then cases, each question repeated after
// each unreadable reply, each case ending in a result and the question
// for another, and the output stopping after any question.  Its texts are
// the program's own (dialogue_texts.h); the golden transcripts check them.
#ifndef TARNVELK_FUZZ_OUTPUT_GRAMMAR_H
#define TARNVELK_FUZZ_OUTPUT_GRAMMAR_H

#include <cstddef>
#include <string>
#include <string_view>

#include "dialogue_texts.h"

namespace output_grammar {

using tarnvelk::accel_label;
using tarnvelk::accel_unit;
using tarnvelk::ask_accel;
using tarnvelk::ask_another;
using tarnvelk::ask_disp;
using tarnvelk::ask_frequency;
using tarnvelk::banner;
using tarnvelk::disp_label;
using tarnvelk::disp_unit;
using tarnvelk::menu;
using tarnvelk::result_digits;
using tarnvelk::result_width;

// The two result lines of a case, with the fields as given.
inline std::string result_lines(std::string_view disp_field, std::string_view accel_field)
{
	std::string s;
	for (std::string_view part : {disp_label, disp_field, disp_unit, accel_label, accel_field,
	                              accel_unit})
		s += part;
	return s;
}

struct verdict {
	bool legal;
	std::size_t prompts;
};

inline bool take(std::string_view &s, std::string_view prefix)
{
	if (!s.starts_with(prefix))
		return false;
	s.remove_prefix(prefix.size());
	return true;
}

inline bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

inline std::size_t digits_at(std::string_view s, std::size_t i)
{
	std::size_t start = i;
	while (i < s.size() && is_digit(s[i]))
		i++;
	return i - start;
}

// "%8.4g": a number padded on the left to result_width characters, no
// more; in fixed notation at most result_digits digits after as many as
// four zeros.
inline bool take_field(std::string_view &s)
{
	std::size_t i = 0;
	while (i < s.size() && s[i] == ' ')
		i++;
	std::size_t pad = i;
	if (i < s.size() && s[i] == '-')
		i++;
	if (s.substr(i).starts_with("inf") || s.substr(i).starts_with("nan")) {
		i += 3;
	} else {
		std::size_t whole = digits_at(s, i);
		if (whole == 0)
			return false;
		i += whole;
		if (i < s.size() && s[i] == '.') {
			std::size_t fraction = digits_at(s, i + 1);
			if (fraction == 0 || whole + fraction > std::size_t{result_digits} + 4)
				return false;
			i += 1 + fraction;
		}
		if (i < s.size() && s[i] == 'e') {
			if (i + 1 >= s.size() || (s[i + 1] != '+' && s[i + 1] != '-'))
				return false;
			std::size_t exponent = digits_at(s, i + 2);
			if (exponent < 2 || exponent > 3)
				return false;
			i += 2 + exponent;
		}
	}
	if (i < result_width || (pad > 0 && i != result_width))
		return false;
	s.remove_prefix(i);
	return true;
}

inline std::size_t take_repeated(std::string_view &s, std::string_view prompt)
{
	std::size_t n = 0;
	while (take(s, prompt))
		n++;
	return n;
}

inline verdict check(std::string_view s)
{
	constexpr verdict illegal{false, 0};
	std::size_t prompts = 0;
	if (!take(s, banner))
		return illegal;
	std::size_t n = take_repeated(s, menu);
	if (n == 0)
		return illegal;
	prompts += n;
	std::string_view quantity;
	while (!s.empty()) {
		if ((n = take_repeated(s, ask_frequency)) == 0)
			return illegal;
		prompts += n;
		if (s.empty())
			break;
		if (quantity.empty())
			quantity = s.starts_with(ask_accel) ? ask_accel : ask_disp;
		if ((n = take_repeated(s, quantity)) == 0)
			return illegal;
		prompts += n;
		if (s.empty())
			break;
		if (!take(s, disp_label) || !take_field(s) || !take(s, disp_unit) ||
		    !take(s, accel_label) || !take_field(s) || !take(s, accel_unit))
			return illegal;
		if ((n = take_repeated(s, ask_another)) == 0)
			return illegal;
		prompts += n;
	}
	return {true, prompts};
}

} // namespace output_grammar

#endif

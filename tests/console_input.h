// SPDX-License-Identifier: MIT
// A console whose input is a given text.  A text that fits the console's
// buffer is put there as if it had been read, with the input ended after
// it; a longer one comes from a temporary file, so that it arrives in
// several reads.  A text may also be cut: the bytes before the cut are in
// the buffer as if one read had brought them, and the rest comes from the
// file when the console reads again.  Each text read from the file goes
// after the last, and the file is read from its start: so one file serves
// a console's every text, as some systems (Wine) run out of temporary
// files long before a test runs out of texts.
#ifndef TARNVELK_TESTS_CONSOLE_INPUT_H
#define TARNVELK_TESTS_CONSOLE_INPUT_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console.h"
#include "replies.h"

#ifdef _WIN32
#define fileno _fileno
#endif

struct console_input {
	std::unique_ptr<tarnvelk::console> con = std::make_unique<tarnvelk::console>();
	std::unique_ptr<tarnvelk::real_scan> scratch = std::make_unique<tarnvelk::real_scan>();
	std::FILE *file = nullptr;

	explicit console_input(std::string_view text) { load(text); }
	~console_input()
	{
		if (file != nullptr)
			std::fclose(file);
	}
	console_input(const console_input &) = delete;
	console_input &operator=(const console_input &) = delete;

	void load(std::string_view text)
	{
		if (text.size() <= sizeof con->in_buf) {
			tarnvelk::console_open(*con, -1, -1);
			std::memcpy(con->in_buf, text.data(), text.size());
			con->in_len = text.size();
			con->in_ended = true;
			return;
		}
		load_cut(text, 0);
	}

	void load_cut(std::string_view text, std::size_t cut)
	{
		if (file == nullptr)
			file = std::tmpfile();
		std::fseek(file, 0, SEEK_END);
		long start = std::ftell(file);
		std::fwrite(text.data() + cut, 1, text.size() - cut, file);
		std::fflush(file);
		std::fseek(file, start, SEEK_SET);
		tarnvelk::console_open(*con, fileno(file), -1);
		std::memcpy(con->in_buf, text.data(), cut);
		con->in_len = cut;
	}

	tarnvelk::reply real(double &value) { return tarnvelk::read_real(*con, *scratch, value); }
	tarnvelk::reply integer(std::int32_t &value) { return tarnvelk::read_integer(*con, value); }

	// What a later reply would see: the buffered rest and the unread rest.
	std::string rest()
	{
		std::string s(tarnvelk::console_ahead(*con));
		char buf[4096];
		for (std::size_t r; !con->in_ended && (r = std::fread(buf, 1, sizeof buf, file)) > 0;)
			s.append(buf, r);
		return s;
	}
};

#endif

// SPDX-License-Identifier: MIT
// A console whose input is a given text.  A text that fits the console's
// buffer is put there as if it had been read, with the input ended after
// it; a longer one comes from a temporary file, so that it arrives in
// several reads.  A text may also be cut: the bytes before the cut are in
// the buffer as if one read had brought them, and the rest comes from a
// temporary file when the console reads again.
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
	~console_input() { close(); }
	console_input(const console_input &) = delete;
	console_input &operator=(const console_input &) = delete;

	void load(std::string_view text)
	{
		close();
		if (text.size() <= sizeof con->in_buf) {
			tarnvelk::console_open(*con, -1, -1);
			std::memcpy(con->in_buf, text.data(), text.size());
			con->in_len = text.size();
			con->in_ended = true;
			return;
		}
		open_file_with(text);
	}

	void load_cut(std::string_view text, std::size_t cut)
	{
		close();
		open_file_with(text.substr(cut));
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
		for (std::size_t r; file != nullptr && (r = std::fread(buf, 1, sizeof buf, file)) > 0;)
			s.append(buf, r);
		return s;
	}

private:
	void open_file_with(std::string_view text)
	{
		file = std::tmpfile();
		std::fwrite(text.data(), 1, text.size(), file);
		std::rewind(file);
		tarnvelk::console_open(*con, fileno(file), -1);
	}

	void close()
	{
		if (file != nullptr)
			std::fclose(file);
		file = nullptr;
	}
};

#endif

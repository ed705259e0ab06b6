// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "output_grammar.h"

namespace {

// Opened in binary mode, so the text is compared byte for byte with no line endings translated.
std::string slurp(const std::filesystem::path &path)
{
	std::ifstream f(path, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

TEST(output_grammar, accepts_every_golden_output)
{
	int checked = 0;
	// Each golden .out needs an .in beside it, because std::filesystem::file_size throws if that
	// file is missing.
	for (const auto &entry : std::filesystem::directory_iterator(TRANSCRIPT_DIR)) {
		if (entry.path().extension() != ".out")
			continue;
		SCOPED_TRACE(entry.path().string());
		std::string out = slurp(entry.path());
		auto input_size = std::filesystem::file_size(
			std::filesystem::path(entry.path()).replace_extension(".in"));
		output_grammar::verdict v = output_grammar::check(out);
		EXPECT_TRUE(v.legal) << "an output that fuzz/output_grammar.h does not allow, or a golden "
		                         "file not regenerated (sh tests/regenerate_golden.sh)";
		// The count of prompts may exceed the input's size in bytes by at most one.
		EXPECT_LE(v.prompts, input_size + 1);
		checked++;
	}
	// Keeps an empty or wrong directory from passing with nothing checked.
	EXPECT_GT(checked, 10);
}

TEST(output_grammar, rejects_what_the_program_must_never_write)
{
	using namespace output_grammar;
	const std::string start = std::string(banner) + std::string(menu) + std::string(ask_frequency) +
	                          std::string(ask_accel);
	const std::string result = result_lines(" 0.09777", "       1");
	EXPECT_TRUE(check(start + result + std::string(ask_another)).legal);
	// Each entry breaks one rule: a menu or banner alone, results without the next prompt, a field
	// of seven or nine characters, an extra prompt, the acceleration prompt before frequency, or a
	// stray byte at the end.
	const std::string bad[] = {
		std::string(menu),
		std::string(banner),
		start + result,
		start + result_lines("0.09777", "       1") + std::string(ask_another),
		start + result_lines("  0.09777", "       1") + std::string(ask_another),
		start + result + std::string(ask_another) + std::string(ask_frequency) + std::string(ask_disp),
		std::string(banner) + std::string(menu) + std::string(ask_accel),
		start + result + std::string(ask_another) + "x",
	};
	for (const std::string &out : bad)
		EXPECT_FALSE(check(out).legal) << out;
}

} // namespace

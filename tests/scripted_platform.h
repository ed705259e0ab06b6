// SPDX-License-Identifier: MIT
// The program's own POSIX platform layer, built for tests over a scripted
// operating system: standard input is a given text that arrives in given
// pieces, standard output and standard error are kept, every read, write
// and poll is counted, and one read or one write can be made to fail with
// a given errno or to come back short.  The dialogue runs in the test's
// own process, so that a run is quick and the same every time.
#ifndef TARNVELK_TESTS_SCRIPTED_PLATFORM_H
#define TARNVELK_TESTS_SCRIPTED_PLATFORM_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scripted {

enum class call { none, read, write };

struct fault {
	call on = call::none;
	std::size_t nth = 0; // counted from 1 over the calls of its kind
	int error = 0;       // the errno it fails with; 0 to come back short
	std::size_t short_by = 0;
};

struct run {
	std::string_view input;
	// Where the input's pieces end: no read takes bytes on both sides of
	// one, as when the rest has not been typed yet.
	std::vector<std::size_t> cuts;
	fault inject;

	int status = -1;
	std::string output; // standard output
	std::string errors; // standard error
	std::size_t reads = 0;
	std::size_t writes = 0;
	std::size_t polls = 0;
	std::vector<std::size_t> read_sizes;  // what each read gave
	std::vector<std::size_t> write_sizes; // what each write was asked to write
	bool injected = false;     // the run reached the fault
	std::size_t taken = 0;     // input read so far
	std::size_t written = 0;   // standard output's bytes when the fault struck
	std::size_t writes_after_failure = 0; // to standard output, after a failed call
	bool runaway = false;      // the run made more calls than any run needs
};

// Runs the whole dialogue on r's input, filling in the rest of r.
void run_dialogue(run &r);

// Runs program, which may use the platform layer, on r's script; the
// program's result is r's status.
void run_under(run &r, const std::function<int()> &program);

// Cuts after every piece of the given sizes, taken in turn, over n bytes.
std::vector<std::size_t> cuts_every(std::size_t n, const std::vector<std::size_t> &sizes);

} // namespace scripted

#endif

// SPDX-License-Identifier: MIT
// A list of numbers that grows in blocks and is never copied: the session's echoes and cases.
//
// A list of offsets into the session's text keeps them in 32 bits while
// the text is under 2 GiB, where a block begins, and in 64 otherwise.

const block_size = 1 << 16;
const small_offsets = 2 ** 31;

// kind: "numbers" (doubles) or "offsets" (whole numbers from 0).
export function new_number_list(kind = 'numbers') {
	return { blocks: [], length: 0, kind };
}

export function number_at(list, i) {
	return list.blocks[i >>> 16][i & (block_size - 1)];
}

// Adds the numbers of a typed array, each plus `offset`.
export function add_numbers(list, numbers, offset = 0) {
	for (let i = 0; i < numbers.length; i++) {
		const inside = list.length & (block_size - 1);
		if (inside === 0)
			list.blocks.push(list.kind === 'offsets' && numbers[i] + offset < small_offsets
				? new Uint32Array(block_size) : new Float64Array(block_size));
		list.blocks[list.blocks.length - 1][inside] = numbers[i] + offset;
		list.length++;
	}
}

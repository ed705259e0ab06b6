// SPDX-License-Identifier: MIT
// GNU Octave functions over the library's array functions, for Octave has
// no calllib to reach a C library directly:
//
//   rel_disp_in = tarnvelk_rel_disp_from_abs_accel_at_frequency (natural_freq_hz, abs_accel_g)
//   abs_accel_g = tarnvelk_abs_accel_from_rel_disp_at_frequency (natural_freq_hz, rel_disp_in)
//
// Octave finds a function in the .oct file of its name: the build makes
// this one file under both names.
#include <octave/oct.h>

#include <tarnvelk/tarnvelk.h>

namespace {

using array_function = void (*)(size_t, const double *, const double *, double *);

NDArray real_array(const octave_value &v, const char *what)
{
	if (!v.isnumeric() || v.iscomplex())
		error("%s must be real numbers", what);
	return v.array_value();
}

// Arrays of one size, or a scalar with an array, as Octave's arithmetic
// takes them; one call of the library for the whole array.
octave_value_list convert(const octave_value_list &args, array_function f, const char *what)
{
	if (args.length() != 2)
		print_usage();
	NDArray freq_hz = real_array(args(0), "natural_freq_hz");
	NDArray quantity = real_array(args(1), what);
	if (freq_hz.numel() == 1 && quantity.numel() != 1)
		freq_hz = NDArray(quantity.dims(), freq_hz(0));
	else if (quantity.numel() == 1 && freq_hz.numel() != 1)
		quantity = NDArray(freq_hz.dims(), quantity(0));
	else if (freq_hz.dims() != quantity.dims())
		error("natural_freq_hz and %s must be of one size, or one of them a scalar", what);
	NDArray result(freq_hz.dims());
	f(static_cast<size_t>(result.numel()), freq_hz.data(), quantity.data(),
		result.fortran_vec());
	return octave_value(result);
}

} // namespace

DEFUN_DLD(tarnvelk_rel_disp_from_abs_accel_at_frequency, args, ,
	"-*- texinfo -*-\n"
	"@deftypefn {} {@var{rel_disp_in} =} tarnvelk_rel_disp_from_abs_accel_at_frequency "
	"(@var{natural_freq_hz}, @var{abs_accel_g})\n"
	"Relative displacement in inches from the absolute acceleration in G at the natural "
	"frequency in Hz: abs_accel_g * 386 / (2 pi f)^2, with the bits of the tarnvelk "
	"library.\n@end deftypefn")
{
	return convert(args, tarnvelk_rel_disp_from_abs_accel_n, "abs_accel_g");
}

DEFUN_DLD(tarnvelk_abs_accel_from_rel_disp_at_frequency, args, ,
	"-*- texinfo -*-\n"
	"@deftypefn {} {@var{abs_accel_g} =} tarnvelk_abs_accel_from_rel_disp_at_frequency "
	"(@var{natural_freq_hz}, @var{rel_disp_in})\n"
	"Absolute acceleration in G from the relative displacement in inches at the natural "
	"frequency in Hz: rel_disp_in * (2 pi f)^2 * (1/386), with the bits of the tarnvelk "
	"library.\n@end deftypefn")
{
	return convert(args, tarnvelk_abs_accel_from_rel_disp_n, "rel_disp_in");
}

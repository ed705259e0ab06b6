/* SPDX-License-Identifier: MIT */
/* The package's six functions as numpy ufuncs.  The arithmetic is the
 * shared library's alone: tarnvelk/__init__.py loads the library (with
 * its own search and error messages) and hands the addresses of its C
 * functions to _bind(), which makes the ufuncs around them.  So this
 * module links to nothing but Python and numpy, and a wheel of it works
 * with whichever libtarnvelk.so.1 the package finds.
 *
 * numpy does the rest as for its own ufuncs: broadcasting, out=, where=,
 * casting to float64, scalars, __array_ufunc__ for pandas, xarray and
 * dask, the floating-point flags the library raises (np.errstate), and
 * the GIL, which it releases around these loops, as they call no Python.
 *
 * The loops below only move doubles, with memcpy, never as arithmetic
 * values, so that no bit of a NaN changes and no flag is raised here. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* The C interface's functions, as tarnvelk/tarnvelk.h declares them. */
typedef double unary_function(double);
typedef double binary_function(double, double);
typedef void array_function(size_t n, const double *natural_freq_hz, const double *quantity,
	double *result);

/* What each loop calls, which numpy hands it as its data.  A loop over
 * the chain from the frequency calls the array function for runs of
 * elements, and the one-case function where the results must be written
 * element by element (see sequential_only). */
struct unary {
	unary_function *f;
};
struct binary {
	binary_function *f;
};
struct conversion {
	array_function *n;
	binary_function *one;
};

/* Strided runs are converted through buffers of this many elements on the
 * stack: nothing is allocated per call. */
enum { block_elements = 256 };

static double load(const char *p)
{
	double x;
	memcpy(&x, p, sizeof x);
	return x;
}

static void store(char *p, double x)
{
	memcpy(p, &x, sizeof x);
}

static void unary_loop(char **args, const npy_intp *dimensions, const npy_intp *steps,
	void *data)
{
	unary_function *f = ((const struct unary *)data)->f;
	const char *in = args[0];
	char *out = args[1];
	for (npy_intp i = 0; i < dimensions[0]; i++, in += steps[0], out += steps[1])
		store(out, f(load(in)));
}

/* One element after the other, each read just before its result is
 * written: right however numpy lays the operands out, also for reduce and
 * accumulate, whose output is an input shifted or held in one place. */
static void each_element(char **args, const npy_intp *dimensions, const npy_intp *steps,
	binary_function *f)
{
	const char *a = args[0], *b = args[1];
	char *out = args[2];
	for (npy_intp i = 0; i < dimensions[0];
	     i++, a += steps[0], b += steps[1], out += steps[2])
		store(out, f(load(a), load(b)));
}

static void binary_loop(char **args, const npy_intp *dimensions, const npy_intp *steps,
	void *data)
{
	each_element(args, dimensions, steps, ((const struct binary *)data)->f);
}

/* The bytes [first, last] that n elements from p with a stride span. */
static void span(const char *p, npy_intp stride, npy_intp n, const char **first,
	const char **last)
{
	const char *end = p + (n - 1) * stride;
	*first = stride < 0 ? end : p;
	*last = (stride < 0 ? p : end) + sizeof(double) - 1;
}

/* The array function reads ahead of what it writes, so an input may be
 * the output itself, element for element, but may not overlap it
 * otherwise: then (and for an output held in one place, as reduce has
 * it) the elements go one by one. */
static int sequential_only(const char *in, npy_intp in_step, const char *out, npy_intp out_step,
	npy_intp n)
{
	if (out_step == 0)
		return 1;
	if (in == out && in_step == out_step)
		return 0;
	const char *in_first, *in_last, *out_first, *out_last;
	span(in, in_step, n, &in_first, &in_last);
	span(out, out_step, n, &out_first, &out_last);
	return !(in_last < out_first || out_last < in_first);
}

/* An operand of a block: the memory itself when its elements are
 * adjacent, else the buffer, filled from it (an input broadcast from one
 * value, once for all blocks). */
static const double *input_block(const char *p, npy_intp step, npy_intp done, npy_intp count,
	double *buffer)
{
	if (step == (npy_intp)sizeof(double))
		return (const double *)(const void *)(p + done * step);
	if (step == 0) {
		if (done == 0)
			for (npy_intp i = 0; i < count; i++)
				memcpy(&buffer[i], p, sizeof(double));
		return buffer;
	}
	for (npy_intp i = 0; i < count; i++)
		memcpy(&buffer[i], p + (done + i) * step, sizeof(double));
	return buffer;
}

static void conversion_loop(char **args, const npy_intp *dimensions, const npy_intp *steps,
	void *data)
{
	const struct conversion *c = (const struct conversion *)data;
	const npy_intp n = dimensions[0];
	char *freq = args[0], *quantity = args[1], *out = args[2];
	const npy_intp freq_step = steps[0], quantity_step = steps[1], out_step = steps[2];
	if (n <= 0)
		return;
	if (n > 1 && (sequential_only(freq, freq_step, out, out_step, n) ||
			     sequential_only(quantity, quantity_step, out, out_step, n))) {
		each_element(args, dimensions, steps, c->one);
		return;
	}
	const npy_intp adjacent = (npy_intp)sizeof(double);
	if (freq_step == adjacent && quantity_step == adjacent && out_step == adjacent) {
		c->n((size_t)n, (const double *)(void *)freq, (const double *)(void *)quantity,
			(double *)(void *)out);
		return;
	}
	double freq_buffer[block_elements], quantity_buffer[block_elements];
	double out_buffer[block_elements];
	for (npy_intp done = 0; done < n; done += block_elements) {
		npy_intp count = n - done < block_elements ? n - done : block_elements;
		/* A broadcast value fills its buffer once: every block is full
		 * but perhaps the last. */
		const double *f = input_block(freq, freq_step, done, count, freq_buffer);
		const double *q = input_block(quantity, quantity_step, done, count, quantity_buffer);
		double *result = out_step == adjacent ? (double *)(void *)(out + done * out_step)
						      : out_buffer;
		c->n((size_t)count, f, q, result);
		if (result == out_buffer)
			for (npy_intp i = 0; i < count; i++)
				memcpy(out + (done + i) * out_step, &out_buffer[i], sizeof(double));
	}
}

static PyUFuncGenericFunction unary_loops[] = {unary_loop};
static PyUFuncGenericFunction binary_loops[] = {binary_loop};
static PyUFuncGenericFunction conversion_loops[] = {conversion_loop};
static char unary_types[] = {NPY_DOUBLE, NPY_DOUBLE};
static char binary_types[] = {NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE};

/* Where the loops find the library's functions; set once, by _bind(). */
static struct unary angular_frequency_function, omega_squared_function;
static struct binary rel_disp_function, abs_accel_function;
static struct conversion rel_disp_conversion, abs_accel_conversion;
static void *angular_frequency_data[1] = {&angular_frequency_function};
static void *omega_squared_data[1] = {&omega_squared_function};
static void *rel_disp_data[1] = {&rel_disp_function};
static void *abs_accel_data[1] = {&abs_accel_function};
static void *rel_disp_at_frequency_data[1] = {&rel_disp_conversion};
static void *abs_accel_at_frequency_data[1] = {&abs_accel_conversion};

/* numpy heads each docstring with the call's signature. */
static const char angular_frequency_doc[] =
	"omega_n in rad/s: 2 pi times the natural frequency in Hz.\n"
	"\n"
	">>> float(tarnvelk.angular_frequency(10.0))\n"
	"62.83185307179586\n";

static const char omega_squared_doc[] =
	"omega_n_sq in rad^2/s^2: the square of omega_n in rad/s, correctly rounded.\n"
	"\n"
	">>> float(tarnvelk.omega_squared(tarnvelk.angular_frequency(10.0)))\n"
	"3947.8417604357433\n";

static const char rel_disp_doc[] =
	"Relative displacement in inches from the absolute acceleration in G\n"
	"(x1) and omega_n_sq in rad^2/s^2 (x2): x1 * 386 / x2.\n"
	"\n"
	">>> omega_n_sq = tarnvelk.omega_squared(tarnvelk.angular_frequency(10.0))\n"
	">>> print('%.6g inch' % tarnvelk.rel_disp_from_abs_accel(1.0, omega_n_sq))\n"
	"0.0977749 inch\n";

static const char abs_accel_doc[] =
	"Absolute acceleration in G from the relative displacement in inches\n"
	"(x1) and omega_n_sq in rad^2/s^2 (x2): x1 * x2 * (1/386).\n"
	"\n"
	">>> omega_n_sq = tarnvelk.omega_squared(tarnvelk.angular_frequency(10.0))\n"
	">>> print('%.6g G' % tarnvelk.abs_accel_from_rel_disp(0.1, omega_n_sq))\n"
	"1.02276 G\n";

static const char rel_disp_at_frequency_doc[] =
	"Relative displacement in inches from the natural frequency in Hz (x1)\n"
	"and the absolute acceleration in G (x2): x2 * 386 / (2 pi x1)^2, with\n"
	"the bits of rel_disp_from_abs_accel(x2, omega_squared(angular_frequency(x1))).\n"
	"\n"
	">>> print(tarnvelk.rel_disp_from_abs_accel_at_frequency([10.0, 1.0], 1.0))\n"
	"[0.09777494 9.77749422]\n";

static const char abs_accel_at_frequency_doc[] =
	"Absolute acceleration in G from the natural frequency in Hz (x1) and\n"
	"the relative displacement in inches (x2): x2 * (2 pi x1)^2 * (1/386), with\n"
	"the bits of abs_accel_from_rel_disp(x2, omega_squared(angular_frequency(x1))).\n"
	"\n"
	">>> print(tarnvelk.abs_accel_from_rel_disp_at_frequency(10.0, [0.1, 0.2]))\n"
	"[1.02275693 2.04551387]\n";

static PyObject *bound;

static PyObject *make(PyUFuncGenericFunction *loops, void **data, char *types, int nin,
	const char *name, const char *doc)
{
	return PyUFunc_FromFuncAndData(loops, data, types, 1, nin, 1, PyUFunc_None, name, doc, 0);
}

/* _bind(addresses): the six ufuncs, from the addresses of the C functions
 * tarnvelk_angular_frequency, _omega_squared, _rel_disp_from_abs_accel,
 * _abs_accel_from_rel_disp, _rel_disp_from_abs_accel_at_frequency,
 * _abs_accel_from_rel_disp_at_frequency, _rel_disp_from_abs_accel_n and
 * _abs_accel_from_rel_disp_n, in that order.  The ufuncs become this
 * module's too; a second call gives those of the first. */
static PyObject *bind(PyObject *module, PyObject *addresses)
{
	if (bound) {
		Py_INCREF(bound);
		return bound;
	}
	enum { count = 8 };
	uintptr_t p[count];
	if (!PyTuple_Check(addresses) || PyTuple_GET_SIZE(addresses) != count) {
		PyErr_SetString(PyExc_TypeError, "_bind takes a tuple of 8 addresses");
		return NULL;
	}
	for (Py_ssize_t i = 0; i < count; i++) {
		unsigned long long address = PyLong_AsUnsignedLongLong(PyTuple_GET_ITEM(addresses, i));
		if (PyErr_Occurred())
			return NULL;
		if (address == 0 || address > UINTPTR_MAX) {
			PyErr_SetString(PyExc_ValueError, "_bind takes the addresses of functions");
			return NULL;
		}
		p[i] = (uintptr_t)address;
	}
	/* An address as a function pointer, as dlsym and GetProcAddress give
	 * them. */
	angular_frequency_function.f = (unary_function *)p[0];
	omega_squared_function.f = (unary_function *)p[1];
	rel_disp_function.f = (binary_function *)p[2];
	abs_accel_function.f = (binary_function *)p[3];
	rel_disp_conversion.one = (binary_function *)p[4];
	abs_accel_conversion.one = (binary_function *)p[5];
	rel_disp_conversion.n = (array_function *)p[6];
	abs_accel_conversion.n = (array_function *)p[7];
	PyObject *ufuncs = Py_BuildValue("(NNNNNN)",
		make(unary_loops, angular_frequency_data, unary_types, 1, "angular_frequency",
			angular_frequency_doc),
		make(unary_loops, omega_squared_data, unary_types, 1, "omega_squared",
			omega_squared_doc),
		make(binary_loops, rel_disp_data, binary_types, 2, "rel_disp_from_abs_accel",
			rel_disp_doc),
		make(binary_loops, abs_accel_data, binary_types, 2, "abs_accel_from_rel_disp",
			abs_accel_doc),
		make(conversion_loops, rel_disp_at_frequency_data, binary_types, 2,
			"rel_disp_from_abs_accel_at_frequency", rel_disp_at_frequency_doc),
		make(conversion_loops, abs_accel_at_frequency_data, binary_types, 2,
			"abs_accel_from_rel_disp_at_frequency", abs_accel_at_frequency_doc));
	if (ufuncs == NULL)
		return NULL;
	for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(ufuncs); i++) {
		PyObject *ufunc = PyTuple_GET_ITEM(ufuncs, i);
		if (PyObject_SetAttrString(module, ((PyUFuncObject *)ufunc)->name, ufunc) < 0) {
			Py_DECREF(ufuncs);
			return NULL;
		}
	}
	bound = ufuncs;
	Py_INCREF(bound);
	return bound;
}

static PyMethodDef methods[] = {
	{"_bind", bind, METH_O, "The six ufuncs over the library's functions at the addresses."},
	{NULL, NULL, 0, NULL},
};

static struct PyModuleDef module_definition = {
	PyModuleDef_HEAD_INIT, "tarnvelk._ufuncs",
	"The tarnvelk library's functions as numpy ufuncs (see the package tarnvelk).", -1,
	methods, NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit__ufuncs(void)
{
	import_array();
	import_umath();
	return PyModule_Create(&module_definition);
}

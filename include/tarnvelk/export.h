/* SPDX-License-Identifier: MIT */
/* TARNVELK_API marks what the library offers other programs.  The library
 * is built with everything else hidden, so that a shared build exports
 * this and nothing more.  The archive, libtarnvelk.a, hides even this: a
 * shared library of someone else's with the archive inside would otherwise
 * export our names too, and take the place of libtarnvelk.so's, or clash
 * with them, in a process that loads both.  A Windows DLL exports what its
 * build marks dllexport; a program using the DLL through its import library
 * may define TARNVELK_DLL (CMake's target does) to import pi without the
 * linker's help. */
#ifndef TARNVELK_EXPORT_H
#define TARNVELK_EXPORT_H

#if defined(_WIN32)
#if defined(TARNVELK_BUILDING_DLL)
#define TARNVELK_API __declspec(dllexport)
#elif defined(TARNVELK_DLL)
#define TARNVELK_API __declspec(dllimport)
#else
#define TARNVELK_API
#endif
#elif defined(__GNUC__) && defined(TARNVELK_BUILDING_ARCHIVE)
#define TARNVELK_API __attribute__((visibility("hidden")))
#elif defined(__GNUC__)
#define TARNVELK_API __attribute__((visibility("default")))
#else
#define TARNVELK_API
#endif

#endif

/* SPDX-License-Identifier: MIT */
/* Loads a plugin with dlopen, as a program loads its extensions, and
 * prints the table through the relations the plugin hands out.
 * usage: plugin_host PLUGIN < cases.txt */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "relations_table.h"

int main(int argc, char **argv)
{
	struct relations c;
	void (*plugin_relations)(struct relations *);
	void *symbol;
	void *plugin = argc == 2 ? dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) : NULL;
	if (!plugin) {
		fprintf(stderr, "cannot load the plugin: %s\n", argc == 2 ? dlerror() : "no name");
		return 1;
	}
	symbol = dlsym(plugin, "plugin_relations");
	if (!symbol) {
		fprintf(stderr, "%s\n", dlerror());
		return 1;
	}
	/* POSIX guarantees that a function's address survives this copy. */
	memcpy(&plugin_relations, &symbol, sizeof symbol);
	plugin_relations(&c);
	return print_table(&c);
}

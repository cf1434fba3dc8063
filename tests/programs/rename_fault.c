/* Loaded with LD_PRELOAD into vessilo-import: rename() onto a path that ends in
 * $RENAME_FAULT fails with EIO, as a disk that fails between two renames. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* fault = getenv("RENAME_FAULT");
    const size_t length = fault ? strlen(fault) : 0, size = strlen(to);
    if (length > 0 && size >= length && strcmp(to + size - length, fault) == 0) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

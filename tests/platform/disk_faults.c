/* Loaded with LD_PRELOAD into a program under test to play a failing machine:
 *   DISK_FAULT=full   writes to regular files fail with ENOSPC (the disk is full);
 *   DISK_FAULT=kill   the process is killed (SIGKILL) when it is about to give a written
 *                     file its name, as a power cut or kill -9 at the worst moment. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int Fault(const char* name) {
    const char* fault = getenv("DISK_FAULT");
    return fault && strcmp(fault, name) == 0;
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    struct stat st;
    if (Fault("full") && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buffer, size);
}

static void KillAtNaming(void) {
    if (Fault("kill")) raise(SIGKILL);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    KillAtNaming();
    return real(from, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real) real = (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    KillAtNaming();
    return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
    KillAtNaming();
    return real(from, to);
}

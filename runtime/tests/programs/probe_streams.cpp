// A program for the start-up test: it starts the runtime, then writes into the
// file its argument names whether descriptors 0, 1 and 2 are open and which
// number that file itself was given: "open 1 1 1 file above 2" when all is well.
// Descriptors 0 to 2 are POSIX's: on Windows it does nothing and fails.
#include "runtime/runtime.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>

int main(int argc, char** argv)
{
#if defined(_WIN32)
    (void)argv;
    return argc >= 0;
#else
    if (argc < 2)
        return 1;
    rt::screen_init();
    int open_now[3];
    for (int fd = 0; fd < 3; ++fd)
        open_now[fd] = ::fcntl(fd, F_GETFD) != -1;
    const int report = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (report < 0)
        return 1;
    dprintf(report, "open %d %d %d file %s\n", open_now[0], open_now[1], open_now[2],
            report > 2 ? "above 2" : "on a standard number");
    ::close(report);
    return 0;
#endif
}

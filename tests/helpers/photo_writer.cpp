// Saves one photo into the folder argv[1] and is killed by the kernel half
// way through writing it, after its first few kilobytes: a file size limit
// with SIGXFSZ left to end the process, as a game killed or stopped with the
// machine between the write and the naming of a photo. Exits 3 if it lives.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <vector>

#include "platform/photo/PhotoAlbum.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    frock::PhotoAlbum album(argv[1]);
    // No core file for a death the test asked for.
    ::prctl(PR_SET_DUMPABLE, 0);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit small{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 4;
    album.save(std::vector<unsigned char>(64 * 1024, 0x5a));
    return 3;
}

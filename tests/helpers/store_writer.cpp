// Writes the consent keys into the store at argv[1] in a loop, for ever, and
// says on stdout after each write is on disk: "start N" once the store is
// open (N being the first value it will write), then "Consent N" and
// "ConsentSet N". Anything the store logs is passed on as "log ..." so the
// test that kills this program can tell what went wrong.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/store/Store.h"

namespace {

// One write(2) a line: nothing waits in a buffer when the process is killed.
void say(const std::string& line) {
    const std::string out = line + "\n";
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (n <= 0) std::_Exit(4);  // nobody is listening any more
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    frock::Store store(argv[1], [](const std::string& line) { say("log " + line); });
    int next = std::max(store.getInt("Consent"), store.getInt("ConsentSet")) + 1;
    say("start " + std::to_string(next));
    for (;; ++next) {
        for (const char* key : {"Consent", "ConsentSet"}) {
            store.setInt(key, next);
            store.flush();
            say(std::string(key) + " " + std::to_string(next));
        }
    }
}

// The web build's `content_digest_tool DIR OUT` (run by node at build time): writes the digest a
// recording names its content by (host::contentDigest of DIR) into OUT. The browser's program
// reads it from its package instead of reading the whole package again before its first frame.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "host/recording.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: content_digest_tool CONTENT_DIR OUT_FILE\n";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[1], ec)) {
        std::cerr << "content_digest_tool: no such folder " << argv[1] << '\n';
        return 1;
    }
    const std::string out = argv[2], part = out + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << host::contentDigest(argv[1]);
        if (!file.flush()) {
            std::cerr << "content_digest_tool: cannot write " << part << '\n';
            return 1;
        }
    }
    // Whole or not at all: a build stopped halfway leaves no digest that looks finished.
    if (std::rename(part.c_str(), out.c_str()) != 0) {
        std::cerr << "content_digest_tool: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}

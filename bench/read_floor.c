// SPDX-License-Identifier: GPL-3.0-or-later
/* The least a kavro-cli run on an archive folder can cost: a process that opens and reads the three
   archive files into memory of its own, and writes nothing. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum { ImageSize = 270018 };

int main(int argc, char** argv) {
    static const char* const names[] = {"649.dat", "642.dat", "535.dat"};
    if (argc != 2)
        return 2;
    for (int i = 0; i < 3; ++i) {
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", argv[1], names[i]);
        char* image = malloc(ImageSize);
        const int file = open(path, O_RDONLY);
        if (!image || file < 0)
            continue;
        if (read(file, image, ImageSize) < 0)
            return 1;
        close(file);
    }
    return 0;
}

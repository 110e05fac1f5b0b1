// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quenfor-cli %s\n", QUENFOR_VERSION);
        return 0;
    }
    std::printf("Uso: quenfor-cli [--separator C] [-o FICHERO] PROBLEMA.pcm ORDEN...\n");
    return argc > 1 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}

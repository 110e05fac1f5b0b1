// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Errors.h"
#include "base/Matrices.h"
#include "problem/Hoja.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quenfor {

// A labelled sheet of as many states as rows, the texts typed from (1, 1).
inline Hoja HojaDe(std::initializer_list<std::initializer_list<std::string>> filas)
{
    Hoja hoja;
    hoja.Redimensionar(static_cast<int>(filas.size()));
    hoja.RotularMatriz();
    int r = 1;
    for (const auto& fila : filas) {
        int c = 1;
        for (const std::string& texto : fila)
            hoja.PonerCelda(c++, r, texto);
        ++r;
    }
    return hoja;
}

// The same from rows built at run time.
inline Hoja HojaDeFilas(const std::vector<std::vector<std::string>>& filas)
{
    Hoja hoja;
    hoja.Redimensionar(static_cast<int>(filas.size()));
    hoja.RotularMatriz();
    for (std::size_t r = 0; r < filas.size(); ++r)
        for (std::size_t c = 0; c < filas[r].size(); ++c)
            hoja.PonerCelda(static_cast<int>(c) + 1, static_cast<int>(r) + 1, filas[r][c]);
    return hoja;
}

// Whether the m × m blocks of `a` and `b` hold the same doubles, bit for bit.
inline bool Iguales(const Matriz100& a, const Matriz100& b, int m)
{
    for (int i = 0; i < m; ++i)
        if (std::memcmp(a[i].data(), b[i].data(), sizeof(double) * m) != 0)
            return false;
    return true;
}

// The text of the program's error that `accion` raises, or "(sin error)".
template <typename Accion>
std::string ErrorDe(Accion&& accion)
{
    try {
        accion();
    } catch (const Error& e) {
        return e.what();
    }
    return "(sin error)";
}

// `tam` bytes of every value, the same for the same seed.
inline std::string Basura(std::size_t tam, unsigned semilla)
{
    std::mt19937 gen(semilla);
    std::string s(tam, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// While it lives, the process may write no more than `bytes` into any file,
// so a larger save fails in mid-write exactly as it would on a full disk.
class LimiteDeEscritura {
public:
    explicit LimiteDeEscritura(rlim_t bytes) : senal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        rlimit limite{};
        activo_ = getrlimit(RLIMIT_FSIZE, &previo_) == 0;
        limite = previo_;
        limite.rlim_cur = bytes;
        activo_ = activo_ && setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteDeEscritura()
    {
        if (activo_)
            setrlimit(RLIMIT_FSIZE, &previo_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteDeEscritura(const LimiteDeEscritura&) = delete;
    LimiteDeEscritura& operator=(const LimiteDeEscritura&) = delete;
    bool Activo() const { return activo_; }

private:
    void (*senal_)(int);
    rlimit previo_{};
    bool activo_ = false;
};

// A fresh folder of its own for each test, removed afterwards.
class CarpetaTemporal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string plantilla = (std::filesystem::temp_directory_path() / "quenfor-prueba-XXXXXX").string();
        ASSERT_NE(mkdtemp(plantilla.data()), nullptr);
        dir_ = plantilla;
    }
    void TearDown() override
    {
        // A test may have taken the write permission away.
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Ruta(const std::string& nombre) const { return (dir_ / nombre).string(); }
    static void Escribir(const std::string& ruta, const std::string& bytes)
    {
        std::ofstream f(ruta, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Leer(const std::string& ruta)
    {
        std::ifstream f(ruta, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, sorted.
    std::vector<std::string> Contenido() const
    {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    std::filesystem::path dir_;
};

} // namespace quenfor

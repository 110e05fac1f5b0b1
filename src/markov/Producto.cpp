// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "markov/Producto.h"

#include "base/Aritmetica.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace quenfor {

namespace {

// An entry that overflowed stays infinite (or becomes NaN) through the rest
// of its sum, so one check at the end reports it.
// Rows of C = A × B, four at a time. k runs outermost: the 4·m sums advance
// together one term at a time, so the extended-precision additions of
// different entries overlap in the pipeline while every entry still adds its
// terms in ascending k, rounded to double after each one. One load of B(k,j)
// serves four rows.
void Bloque4(const double* f0, const double* f1, const double* f2, const double* f3, const Matriz100& B,
             double* __restrict s0, double* __restrict s1, double* __restrict s2, double* __restrict s3, int m)
{
    std::fill(s0, s0 + m, 0.0);
    std::fill(s1, s1 + m, 0.0);
    std::fill(s2, s2 + m, 0.0);
    std::fill(s3, s3 + m, 0.0);
    for (int k = 0; k < m; ++k) {
        const Extendido a0 = f0[k], a1 = f1[k], a2 = f2[k], a3 = f3[k];
        const double* __restrict b = B[k].data();
        for (int j = 0; j < m; ++j) {
            const Extendido bj = b[j];
            s0[j] = static_cast<double>(s0[j] + a0 * bj);
            s1[j] = static_cast<double>(s1[j] + a1 * bj);
            s2[j] = static_cast<double>(s2[j] + a2 * bj);
            s3[j] = static_cast<double>(s3[j] + a3 * bj);
        }
    }
}

void Bloque2(const double* f0, const double* f1, const Matriz100& B, double* __restrict s0, double* __restrict s1,
             int m)
{
    std::fill(s0, s0 + m, 0.0);
    std::fill(s1, s1 + m, 0.0);
    for (int k = 0; k < m; ++k) {
        const Extendido a0 = f0[k], a1 = f1[k];
        const double* __restrict b = B[k].data();
        for (int j = 0; j < m; ++j) {
            const Extendido bj = b[j];
            s0[j] = static_cast<double>(s0[j] + a0 * bj);
            s1[j] = static_cast<double>(s1[j] + a1 * bj);
        }
    }
}

void Bloque1(const double* f0, const Matriz100& B, double* __restrict s0, int m)
{
    std::fill(s0, s0 + m, 0.0);
    for (int k = 0; k < m; ++k) {
        const Extendido a0 = f0[k];
        const double* __restrict b = B[k].data();
        for (int j = 0; j < m; ++j)
            s0[j] = static_cast<double>(s0[j] + a0 * b[j]);
    }
}

// Rows [desde, hasta) of C = A × B; false when an entry overflowed.
bool Filas(const Matriz100& A, const Matriz100& B, Matriz100& C, int m, int desde, int hasta)
{
    int i = desde;
    for (; i + 4 <= hasta; i += 4)
        Bloque4(A[i].data(), A[i + 1].data(), A[i + 2].data(), A[i + 3].data(), B, C[i].data(), C[i + 1].data(),
                C[i + 2].data(), C[i + 3].data(), m);
    for (; i < hasta; ++i)
        Bloque1(A[i].data(), B, C[i].data(), m);
    bool finita = true;
    for (i = desde; i < hasta; ++i)
        finita = TodosFinitos(C[i].data(), m) && finita;
    return finita;
}

// Below this size a product takes less time than handing half of it over.
constexpr int kMinimoParaDosHilos = 48;

} // namespace

void ProductoLiteral(const Matriz100& A, const Matriz100& B, Matriz100& C, int m)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double s = 0;
            for (int k = 0; k < m; ++k)
                s = Almacenar(s + static_cast<Extendido>(A[i][k]) * B[k][j]);
            C[i][j] = s;
        }
}

void ProductoFila(const double* fila, const Matriz100& B, double* salida, int m)
{
    Bloque1(fila, B, salida, m);
    if (!TodosFinitos(salida, m))
        throw EOverflow();
}

void ProductoDosFilas(const double* fila0, const double* fila1, const Matriz100& B, double* salida0, double* salida1,
                      int m)
{
    Bloque2(fila0, fila1, B, salida0, salida1, m);
    if (!TodosFinitos(salida0, m) || !TodosFinitos(salida1, m))
        throw EOverflow();
}

DosFilasPorP::DosFilasPorP(const Matriz100& B, int m) : B_(B), m_(m)
{
    // A sparse B is kept as its rows' non-zero entries. Leaving out a term
    // a·0 leaves every sum as it was: a is finite (the rows are checked after
    // every product), so the term is a zero, and a sum that starts at +0 is
    // never -0 (x + (-x) rounds to +0), so adding a zero never changes it.
    int noNulos = 0;
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            noNulos += B[k][j] != 0;
    if (noNulos > m * m / 4)
        return;
    inicio_.reserve(m + 1);
    columnas_.reserve(noNulos);
    valores_.reserve(noNulos);
    for (int k = 0; k < m; ++k) {
        inicio_.push_back(static_cast<int>(columnas_.size()));
        for (int j = 0; j < m; ++j)
            if (B[k][j] != 0) {
                columnas_.push_back(j);
                valores_.push_back(B[k][j]);
            }
    }
    inicio_.push_back(static_cast<int>(columnas_.size()));
}

void DosFilasPorP::Multiplicar(const double* fila0, const double* fila1, double* salida0, double* salida1) const
{
    if (inicio_.empty()) {
        ProductoDosFilas(fila0, fila1, B_, salida0, salida1, m_);
        return;
    }
    std::fill(salida0, salida0 + m_, 0.0);
    std::fill(salida1, salida1 + m_, 0.0);
    for (int k = 0; k < m_; ++k) {
        // Both factors 0: the terms are zeros too (see the constructor).
        if (fila0[k] == 0 && fila1[k] == 0)
            continue;
        const Extendido a0 = fila0[k], a1 = fila1[k];
        for (int e = inicio_[k]; e < inicio_[k + 1]; ++e) {
            const int j = columnas_[e];
            const Extendido b = valores_[e];
            salida0[j] = static_cast<double>(salida0[j] + a0 * b);
            salida1[j] = static_cast<double>(salida1[j] + a1 * b);
        }
    }
    if (!TodosFinitos(salida0, m_) || !TodosFinitos(salida1, m_))
        throw EOverflow();
}

void Ayudante::Encargar(std::function<bool()> tarea)
{
    if (!hilo_.joinable())
        hilo_ = std::jthread([this](std::stop_token parar) { Bucle(parar); });
    tarea_ = std::move(tarea);
    {
        // Under the lock, so that a thread about to sleep sees the new task.
        std::lock_guard lock(mutex_);
        encargo_.fetch_add(1, std::memory_order_release);
    }
    despertar_.notify_one();
}

bool Ayudante::Esperar()
{
    // The helper is busy with a half as long as the caller's: wait for it awake.
    const unsigned objetivo = encargo_.load(std::memory_order_relaxed);
    while (hecho_.load(std::memory_order_acquire) != objetivo)
        std::this_thread::yield();
    return resultado_;
}

void Ayudante::Bucle(std::stop_token parar)
{
    using Reloj = std::chrono::steady_clock;
    constexpr auto kEspera = std::chrono::microseconds(200);
    unsigned visto = 0;
    while (!parar.stop_requested()) {
        unsigned actual = encargo_.load(std::memory_order_acquire);
        for (const auto limite = Reloj::now() + kEspera; actual == visto && Reloj::now() < limite;) {
            std::this_thread::yield();
            actual = encargo_.load(std::memory_order_acquire);
        }
        if (actual == visto) {
            std::unique_lock lock(mutex_);
            despertar_.wait(lock, parar, [&] { return encargo_.load(std::memory_order_acquire) != visto; });
            continue;
        }
        visto = actual;
        resultado_ = tarea_();
        hecho_.store(visto, std::memory_order_release);
    }
}

void Producto(const Matriz100& A, const Matriz100& B, Matriz100& C, int m, Ayudante* ayudante)
{
    static const unsigned nucleos = std::thread::hardware_concurrency();
    bool finita;
    if (ayudante && m >= kMinimoParaDosHilos && nucleos > 1) {
        const int mitad = (m / 2 + 3) / 4 * 4;
        ayudante->Encargar([&] { return Filas(A, B, C, m, mitad, m); });
        const bool arriba = Filas(A, B, C, m, 0, mitad);
        finita = ayudante->Esperar() && arriba;
    } else {
        finita = Filas(A, B, C, m, 0, m);
    }
    if (!finita)
        throw EOverflow();
}

} // namespace quenfor

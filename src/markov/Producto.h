// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace quenfor {

// The chain's one matrix product, C = A × B over the m × m block: every entry
// is a running sum s = 0; for k = 1 … m ascending, s += A(i,k)·B(k,j) with
// the product and the sum in extended precision and s rounded to double after
// each addition. Throws EOverflow when an entry leaves the double range.
//
// ProductoLiteral is that loop as written; Producto gives the same doubles
// faster (independent sums interleaved, and with an Ayudante the rows of a
// large product split over two cores). C must not be A or B.
class Ayudante;
void ProductoLiteral(const Matriz100& A, const Matriz100& B, Matriz100& C, int m);
void Producto(const Matriz100& A, const Matriz100& B, Matriz100& C, int m, Ayudante* ayudante = nullptr);

// A second core for the products of whoever owns it (an analysis): a thread
// started at the first product that needs it and stopped with the object.
// Products of one command come one after another, so after each task the
// thread spins for a moment, which saves a wake-up through the kernel, and
// then sleeps until the next. One product at a time per Ayudante.
class Ayudante {
public:
    Ayudante() = default;
    Ayudante(const Ayudante&) = delete;
    Ayudante& operator=(const Ayudante&) = delete;

    // Runs `tarea` on the helper thread; Esperar() returns its result.
    void Encargar(std::function<bool()> tarea);
    bool Esperar();

private:
    void Bucle(std::stop_token parar);

    std::function<bool()> tarea_;
    bool resultado_ = true;
    std::atomic<unsigned> encargo_{0};
    std::atomic<unsigned> hecho_{0};
    std::mutex mutex_;
    std::condition_variable_any despertar_;
    std::jthread hilo_; // last: stopped and joined before the members it uses go
};

// One row of the product: salida = fila × B. The same doubles as the row of
// Producto; salida must not alias fila.
void ProductoFila(const double* fila, const Matriz100& B, double* salida, int m);

// Two rows in one pass over B, each with ProductoFila's doubles: the two
// sums advance side by side. No output may alias an input.
void ProductoDosFilas(const double* fila0, const double* fila1, const Matriz100& B, double* salida0, double* salida1,
                      int m);

// ProductoDosFilas, again and again by the same B. A B with at most a
// quarter of its entries non-zero is walked by those entries alone, which
// gives the same doubles (see the .cpp) in a fraction of the time.
class DosFilasPorP {
public:
    DosFilasPorP(const Matriz100& B, int m);

    void Multiplicar(const double* fila0, const double* fila1, double* salida0, double* salida1) const;

private:
    const Matriz100& B_;
    int m_;
    // A sparse B by rows: row k's entries are [inicio_[k], inicio_[k + 1]);
    // empty for a dense B.
    std::vector<int> inicio_, columnas_;
    std::vector<double> valores_;
};

} // namespace quenfor

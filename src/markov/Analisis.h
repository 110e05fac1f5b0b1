// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include "base/Matrices.h"
#include "markov/Producto.h"
#include "markov/OpcionExacta.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenfor {

// What one analysis command ends with. Errors (conversion, arithmetic, a
// state outside the sheet, a cancel) are thrown instead, and then nothing is
// appended.
struct Salida {
    enum class Estado {
        Nada,              // an empty answer: nothing happened, not even the validation
        ValidacionFallida, // show `mensaje` in an "Error" box; nothing appended
        Hecho,             // append `lineas`, then ActivarSolucion and HaySolucion
    };
    Estado estado = Estado::Nada;
    std::string mensaje;
    std::vector<std::string> lineas;
    // Set by the classification: enables or disables the steady-state and
    // expected-times commands.
    std::optional<bool> irreductible;
};

class Analisis;
class Cadena;

// What a command runs with besides the chain: the run's options and the
// texts the user answered its parameters with.
struct Contexto {
    char separador = '.';
    // The exact fractions' choice, with the run's Cancel flag.
    OpcionExacta exacta;
    // Whether the analyses that have a working to show (the equations, the
    // blocks) put it before their answer.
    bool planteamiento = false;
    // One text per parameter, in the order the table lists them.
    std::vector<std::string> valores;
    // Whether the report gives every row of a long listing (the CSV form
    // does), where the text shows a part and says so.
    bool completo = false;
    // The working matrices and the second core of the powers and solves.
    Analisis* analisis = nullptr;
};

// The six analyses' working matrices and the routines over them. The
// routines read the m × m block of MatrizP, which CargarP fills from the
// checked chain; the commands below run them.
class Analisis {
public:
    explicit Analisis(char separador);

    char separador() const { return separador_; }

    // Checked between matrix products; when it becomes true the running
    // command throws ECancelado. May be null.
    void setCancelar(const std::atomic<bool>* cancelar) { cancelar_ = cancelar; }

    // With it on, the commands add the exact fractions after their decimals
    // (which stay as they are); `completas` writes long fractions in full.
    void setExacto(bool exacto, bool completas = false)
    {
        exacto_ = exacto;
        completas_ = completas;
    }
    bool exacto() const { return exacto_; }
    // With it on, the stationary and absorption analyses show their working
    // before the answer; off, their lines are as always.
    void setPlanteamiento(bool planteamiento) { planteamiento_ = planteamiento; }
    bool planteamiento() const { return planteamiento_; }
    bool fraccionesCompletas() const { return completas_; }
    // The option as the commands take it, with the Cancel flag.
    OpcionExacta opcionExacta() const { return {exacto_, completas_, cancelar_}; }
    // With it on, long listings are given whole (see Contexto::completo).
    void setInformeCompleto(bool completo) { completo_ = completo; }
    // The context of one command with these options and `valores`.
    Contexto ContextoCon(std::vector<std::string> valores);

    // Told, before it starts, of a computation expected to take long enough
    // to announce (a text for the user). May be empty.
    void setAviso(std::function<void(const std::string&)> aviso) { aviso_ = std::move(aviso); }
    void Avisar(const std::string& texto) const
    {
        if (aviso_)
            aviso_(texto);
    }

    // Copies the m × m block of a checked P into MatrizP.
    void CargarP(const Matriz100& P, int m);

    // The routines behind them, on the m × m block of MatrizP.
    void PotenciaMatriz(int m, int n);
    double ProbNPasos(int m, int i, int j, int n);
    // Row i of P^n (P itself for n ≤ 1), computed from row i alone.
    std::vector<double> FilaPotencia(int m, int i, int n);
    double ProbPrimeraPasada(int m, int i, int j, int n);
    // p_ij(1) … p_ij(n) and f_ij(1) … f_ij(n), element k − 1 the double
    // ProbNPasos and ProbPrimeraPasada give for k steps, for the plots over n.
    std::vector<double> SerieProbNPasos(int m, int i, int j, int n);
    std::vector<double> SeriePrimeraPasada(int m, int i, int j, int n);
    std::vector<char> Accesible(int m);
    // p1 … pm of the steady state.
    std::vector<double> EstadoEstable(int m);
    // The expected first-passage times into MatrizN: entry (i, j) from i to j.
    void TiemposPrimeraPasada(int m);

    Matriz100& MatrizP() { return m_->P; }
    Matriz100& MatrizAux() { return m_->Aux; }
    Matriz100& MatrizN() { return m_->N; }
    // The second core the analysis's routines share.
    Ayudante& ayudante() { return m_->ayudante; }

private:
    struct Matrices {
        Matriz100 P{};
        Matriz100 Aux{};
        Matriz100 N{};
        Matriz100 Marca{}; // a saved power, to notice when the powers repeat
        Ayudante ayudante; // the second core of its products and first-passage sums
    };
    void ComprobarCancelar() const;

    std::unique_ptr<Matrices> m_;
    char separador_;
    const std::atomic<bool>* cancelar_ = nullptr;
    bool exacto_ = false;
    bool completas_ = false;
    bool planteamiento_ = false;
    bool completo_ = false;
    std::function<void(const std::string&)> aviso_;
};

// The six analyses of the "Resolver" menu as commands of the table: each
// loads the chain into its context's working matrices, reads its parameters'
// texts, computes and builds the report lines. Conversion and input errors
// are thrown, and then nothing is appended.
Salida ComandoClasificacion(const Cadena& cadena, const Contexto& contexto);
Salida ComandoEstadoEstable(const Cadena& cadena, const Contexto& contexto);
// valores: i, j, n.
Salida ComandoProbNPasos(const Cadena& cadena, const Contexto& contexto);
// valores: the number of stages n.
Salida ComandoMatrizNEtapas(const Cadena& cadena, const Contexto& contexto);
// valores: i, j, n.
Salida ComandoPrimeraPasada(const Cadena& cadena, const Contexto& contexto);
Salida ComandoTiemposPrimeraPasada(const Cadena& cadena, const Contexto& contexto);

} // namespace quenfor

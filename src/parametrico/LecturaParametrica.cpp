// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "parametrico/LecturaParametrica.h"

#include "base/Errors.h"
#include "exacto/Racional.h"

#include <algorithm>
#include <set>

namespace quenfor::parametrico {

namespace {

// Reads formulas typed in cells into exact rational functions and finds which parameters a set of
// texts uses. A recursive descent parser goes from sums down to products, signs, powers and atoms,
// all sharing one cursor, one nesting count and one work budget. Names must be known before
// parsing, since a word is looked up among the given variables and refused if absent. The scan for
// names and the number reader share the same exponent rule, so "1e-3" is a number to both. Bad
// input is reported as EEntradaNoValida.
constexpr std::size_t kLargoMaximoTexto = 2000;
constexpr std::size_t kLargoMaximoNombre = 20;
// Signs and parentheses share this count, which bounds the recursion. A parenthesis costs two, one
// in Atomo and one in the Signo inside it, so 19 plain nested pairs pass (2*19 + 1 = 39) and 20 do
// not.
constexpr int kProfundidadMaxima = 40;
constexpr unsigned long kExponenteMaximo = 60;
// A cell is small: far below the analyses' budget.
constexpr double kTrabajoCelda = 2e7;

// ASCII only and independent of the locale: an accented letter is neither letter nor digit and
// cannot form part of a name.
bool EsLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsBlanco(char c) { return c == ' ' || c == '\t'; }

// The length of a number's exponent ("e-3") at texto[i], right after the
// number's digits; 0 when there is none there.
std::size_t LargoExponente(const std::string& texto, std::size_t i)
{
    if (i >= texto.size() || (texto[i] != 'e' && texto[i] != 'E'))
        return 0;
    std::size_t k = i + 1;
    if (k < texto.size() && (texto[k] == '+' || texto[k] == '-'))
        ++k;
    // An 'e' without digits after it is not an exponent: "2e-3" gives 3 here, while "2e" and
    // "2e+p" give 0 and leave the 'e' as a letter.
    if (k >= texto.size() || !EsDigito(texto[k]))
        return 0;
    while (k < texto.size() && EsDigito(texto[k]))
        ++k;
    return k - i;
}

// Each method starts at i_ and leaves it just past what it consumed. Errors throw, so counters are
// not restored and a Lector serves for a single reading.
class Lector {
public:
    Lector(const std::string& texto, const Variables& v, const std::string& donde)
        : s_(texto), v_(v), donde_(donde), trabajo_(kTrabajoCelda)
    {}

    Funcion Leer()
    {
        Blancos();
        if (i_ >= s_.size())
            Fallo("está vacía");
        Funcion f = Suma();
        Blancos();
        // Suma stops at the first character it cannot use, so anything left over is an error, not
        // ignored: "p)" or "p^2^3" end here.
        if (i_ < s_.size())
            Fallo(s_[i_] == ')' ? "sobra un paréntesis de cierre" : "sobra " + Trozo() + " al final");
        return f;
    }

private:
    [[noreturn]] void Fallo(const std::string& porque) const
    {
        throw EEntradaNoValida(donde_ + " ('" + Citar(s_) + "') no se entiende como fórmula: " + porque);
    }

    // The next few characters, quoted, for a message.
    std::string Trozo() const { return "'" + Citar(s_.substr(i_, 10)) + "'"; }

    void Blancos()
    {
        while (i_ < s_.size() && EsBlanco(s_[i_]))
            ++i_;
    }

    // Skips blanks even when it returns false, but consumes the character only on a match, so
    // alternatives can be tried one after another.
    bool Toma(char c)
    {
        Blancos();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    // A sum can raise the degree through its common denominator, as in 1/p + 1/q = (p + q)/(p*q),
    // so Suma checks after each step.
    void Limitar(const Funcion& f)
    {
        if (f.Grado() > kGradoMaximoCelda)
            Fallo("su grado pasa de " + std::to_string(kGradoMaximoCelda));
    }

    // Accumulates from the left, so 1 - p - q is (1 - p) - q.
    Funcion Suma()
    {
        Funcion f = Producto();
        for (;;) {
            if (Toma('+'))
                f = Funcion::Suma(f, Producto(), trabajo_);
            else if (Toma('-'))
                f = Funcion::Resta(f, Producto(), trabajo_);
            else
                return f;
            Limitar(f);
        }
    }

    Funcion Producto()
    {
        Funcion f = Signo();
        for (;;) {
            if (Toma('*')) {
                Funcion g = Signo();
                // Checked before multiplying, from the factors' degrees, so an oversized product
                // is never built; factors that would cancel still count.
                if (f.Grado() + g.Grado() > kGradoMaximoCelda)
                    Fallo("su grado pasa de " + std::to_string(kGradoMaximoCelda));
                f = Funcion::Producto(f, g, trabajo_);
            } else if (Toma('/')) {
                Funcion g = Signo();
                // Catches expressions that simplify to 0 as well as a written 0, so 1/(p - p)
                // stops here before Cociente is called.
                if (g.EsCero())
                    Fallo("divide entre 0");
                if (f.Grado() + g.Grado() > kGradoMaximoCelda)
                    Fallo("su grado pasa de " + std::to_string(kGradoMaximoCelda));
                f = Funcion::Cociente(f, g, trabajo_);
            } else {
                Blancos();
                // Two factors side by side: "2p", "p q", "(1-p)(1-q)".
                if (i_ < s_.size() && (EsLetra(s_[i_]) || EsDigito(s_[i_]) || s_[i_] == '('))
                    Fallo("falta un signo * antes de " + Trozo() + " (un producto se escribe 2*p)");
                return f;
            }
        }
    }

    // A sign applies to a whole power, so -p^2 is -(p^2). It calls itself for the next sign, which
    // allows "--p" and "2*-p".
    Funcion Signo()
    {
        if (++profundidad_ > kProfundidadMaxima)
            Fallo("tiene demasiados signos o paréntesis anidados");
        Funcion f(v_);
        if (Toma('-')) {
            // Negation is a subtraction from a new Funcion, which is 0.
            f = Funcion::Resta(Funcion(v_), Signo(), trabajo_);
        } else if (Toma('+')) {
            f = Signo();
        } else {
            f = Potencia();
        }
        --profundidad_;
        return f;
    }

    Funcion Potencia()
    {
        Funcion base = Atomo();
        if (!Toma('^'))
            return base;
        Blancos();
        if (i_ >= s_.size() || !EsDigito(s_[i_]))
            Fallo("después de ^ va un exponente entero, como p^2");
        unsigned long e = 0;
        while (i_ < s_.size() && EsDigito(s_[i_])) {
            // Capped so that a long run of digits cannot overflow; a capped value is far above
            // kExponenteMaximo and is refused just below.
            e = std::min<unsigned long>(e * 10 + static_cast<unsigned long>(s_[i_] - '0'), 1000000);
            ++i_;
        }
        // The exponent is tested first, which keeps the multiplication small. A constant has
        // degree 0, so only the first test limits it.
        if (e > kExponenteMaximo || base.Grado() * static_cast<long>(e) > kGradoMaximoCelda)
            Fallo("el exponente " + std::to_string(e) + " es demasiado grande");
        if (e == 0 && base.EsCero())
            Fallo("0^0 no tiene valor");
        // Starting from 1 makes p^0 equal 1 with no turn of the loop; 0^0 has already been
        // refused.
        Funcion r(v_, 1);
        for (unsigned long k = 0; k < e; ++k)
            r = Funcion::Producto(r, base, trabajo_);
        return r;
    }

    Funcion Atomo()
    {
        Blancos();
        if (i_ >= s_.size())
            Fallo("termina donde falta un número o un parámetro");
        const char c = s_[i_];
        if (c == '(') {
            ++i_;
            if (++profundidad_ > kProfundidadMaxima)
                Fallo("tiene demasiados paréntesis anidados");
            Funcion f = Suma();
            --profundidad_;
            if (!Toma(')'))
                Fallo("falta un paréntesis de cierre");
            return f;
        }
        if (EsLetra(c)) {
            std::string nombre;
            // Takes digits after the first letter, so "a2" is one name, the same rule as in
            // NombresParametros.
            while (i_ < s_.size() && (EsLetra(s_[i_]) || EsDigito(s_[i_])))
                nombre += s_[i_++];
            const auto& nombres = v_.nombres();
            const auto it = std::find(nombres.begin(), nombres.end(), nombre);
            if (it == nombres.end())
                Fallo("'" + Citar(nombre) + "' no es un parámetro");
            return Funcion::Variable(v_, static_cast<int>(it - nombres.begin()));
        }
        if (EsDigito(c) || c == '.' || c == ',')
            return Numero();
        Fallo("no se esperaba " + Trozo());
    }

    // Digits with at most one decimal point or comma and an exponent, read
    // as the cells of numbers are read, into the exact fraction they stand for.
    Funcion Numero()
    {
        const std::size_t inicio = i_;
        bool separador = false;
        // Both separators are accepted but only one per number, so "1.000,5" is refused and not
        // read as thousands.
        while (i_ < s_.size() && (EsDigito(s_[i_]) || s_[i_] == '.' || s_[i_] == ',')) {
            if (!EsDigito(s_[i_])) {
                if (separador)
                    Fallo("un número tiene dos separadores decimales");
                separador = true;
            }
            ++i_;
            if (i_ - inicio > 200)
                Fallo("un número tiene demasiadas cifras");
        }
        // Only a separator on its own is refused; ".5" and "5." go on.
        if (i_ - inicio == 1 && separador)
            Fallo("un separador decimal sin cifras");
        // "1e-3" as the cells of numbers take it.
        i_ += LargoExponente(s_, i_);
        std::string numero = s_.substr(inicio, i_ - inicio);
        // LeerCeldaExacta is told that the separator is a point, so "2,5e-1" is passed as "2.5e-1"
        // and gives 1/4.
        std::replace(numero.begin(), numero.end(), ',', '.');
        try {
            return Funcion(v_, LeerCeldaExacta(numero, '.'));
        } catch (const Error&) {
            // Only the exponent can be out of range here: the text is a
            // well-formed decimal.
            Fallo("el número " + numero + " es demasiado grande o demasiado pequeño");
        }
    }

    // References, not copies: the text, the variables and the label must outlive the Lector.
    const std::string& s_;
    const Variables& v_;
    const std::string& donde_;
    Trabajo trabajo_;
    std::size_t i_ = 0;
    int profundidad_ = 0;
};

} // namespace

bool TieneLetras(const std::string& texto)
{
    try {
        return !NombresParametros({texto}).empty();
    } catch (const EEntradaNoValida&) {
        // The scan throws only over a name too long or too many names, and both mean there were
        // letters.
        return true;
    }
}

std::vector<std::string> NombresParametros(const std::vector<std::string>& textos)
{
    // The set drops repeats and sorts, so the result does not depend on which cell a name appears
    // in first.
    std::set<std::string> nombres;
    for (const std::string& t : textos) {
        for (std::size_t i = 0; i < t.size();) {
            // Digits that follow a letter belong to its word ("a2").
            if (!EsLetra(t[i])) {
                ++i;
                continue;
            }
            // A number's exponent is no parameter.
            if (i > 0 && (EsDigito(t[i - 1]) || t[i - 1] == '.' || t[i - 1] == ',')) {
                if (const std::size_t largo = LargoExponente(t, i)) {
                    i += largo;
                    continue;
                }
            }
            std::string nombre;
            while (i < t.size() && (EsLetra(t[i]) || EsDigito(t[i])))
                nombre += t[i++];
            if (nombre.size() > kLargoMaximoNombre)
                throw EEntradaNoValida("El parámetro '" + Citar(nombre.substr(0, kLargoMaximoNombre)) +
                                       "…' tiene un nombre demasiado largo (más de " +
                                       std::to_string(kLargoMaximoNombre) + " letras y cifras)");
            nombres.insert(nombre);
            if (nombres.size() > static_cast<std::size_t>(kMaxParametros))
                throw EEntradaNoValida("La cadena tiene más de " + std::to_string(kMaxParametros) +
                                       " parámetros: las fórmulas solo se dan con " + std::to_string(kMaxParametros) +
                                       " como mucho");
        }
    }
    return {nombres.begin(), nombres.end()};
}

Funcion LeerExpresion(const std::string& texto, const Variables& v, const std::string& donde)
{
    // Bounds the text before any parsing.
    if (texto.size() > kLargoMaximoTexto)
        throw EEntradaNoValida(donde + " tiene una fórmula demasiado larga (más de " +
                               std::to_string(kLargoMaximoTexto) + " caracteres)");
    try {
        return Lector(texto, v, donde).Leer();
    } catch (const ENoExacto&) {
        // Running out of the cell's work budget is the typist's problem here, so it becomes an
        // input error that names the cell; otherwise AnalizarConParametros could take it for an
        // order that gave up.
        throw EEntradaNoValida(donde + " ('" + Citar(texto) + "') tiene una fórmula demasiado larga");
    }
}

} // namespace quenfor::parametrico

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's chains with parameters: letters in the cells ("p",
// "1-p") answered with formulas by the parametric core, or at the values the
// user gives them.
#include "Main.h"

#include "DockFiguras.h"

#include "base/Errors.h"
#include "parametrico/Parametrico.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

const char kPalabraClasificar[] = "classify";

} // namespace

bool TMainForm::ConFormulas() const
{
    return FormulasParametros1 && FormulasParametros1->isChecked() && quenfor::HojaConParametros(hoja_);
}

void TMainForm::HabilitarAnalisis()
{
    const bool formulas = ConFormulas();
    // The parametric core finds the classes itself and says when an analysis
    // does not apply, so it needs no classification first.
    for (const auto& [entrada, accion] : accionesAnalisis_)
        accion->setEnabled(quenfor::Cumple(entrada->requisito, cadena_) ||
                           (formulas && quenfor::TieneFormaParametrica(entrada->palabra)));
}

// Said before any dialog: this analysis has no answer while a cell holds a
// letter.
void TMainForm::ComprobarFormaParametrica(const quenfor::EntradaAnalisis& entrada) const
{
    if (quenfor::TieneFormaParametrica(entrada.palabra))
        return;
    QString titulo = QString::fromUtf8(entrada.texto).remove(QLatin1Char('&'));
    while (titulo.endsWith(QLatin1Char('.')) || titulo.endsWith(QLatin1Char(' ')))
        titulo.chop(1);
    throw quenfor::EEntradaNoValida(
        "\"" + titulo.toStdString() +
        "\" no da sus respuestas como fórmulas: necesita un número en cada celda. Escriba números en lugar de las "
        "letras o elija otro análisis");
}

bool TMainForm::SupuestoPorDecir() const
{
    return Memo1->document()->isEmpty() || !supuestoHoja_ || !quenfor::MismosDatos(*supuestoHoja_, hoja_) ||
           supuestoValores_ != valoresParametros_ || supuestoDominio_ != dominioParametros_;
}

// The formulas, or their values, over a copy of the sheet. Values that turn
// a cell to 0 change the chain's graph: the core hands back the chain with
// them put in, answered as an ordinary chain with its fractions.
void TMainForm::EjecutarConParametros(const quenfor::EntradaAnalisis& entrada, const std::vector<std::string>& valores)
{
    if (entrada.sinRespuesta && entrada.sinRespuesta(valores))
        return;
    const quenfor::Hoja copia = hoja_;
    quenfor::OpcionesParametricas opciones;
    opciones.separador = analisis_.separador();
    opciones.valores = valoresParametros_;
    opciones.dominio = dominioParametros_;
    opciones.supuesto = SupuestoPorDecir();
    std::optional<quenfor::Hoja> sustituida;
    quenfor::FormulasInforme formulas;
    quenfor::Salida salida = ejecutor_.Ejecutar(analisis_, [&] {
        // The executor's Cancel flag, which it has just given the analysis.
        opciones.cancelar = analisis_.opcionExacta().cancelar;
        quenfor::RespuestaParametrica r = quenfor::AnalizarConParametros(copia, entrada.palabra, valores, opciones);
        sustituida = std::move(r.sustituida);
        formulas = std::move(r.formulas);
        quenfor::Salida s;
        s.estado = quenfor::Salida::Estado::Hecho;
        s.lineas = std::move(r.lineas);
        return s;
    });
    if (salida.estado == quenfor::Salida::Estado::Nada)
        return;
    formulasInforme_.merge(formulas);
    if (sustituida) {
        quenfor::Analisis exacta(analisis_.separador());
        exacta.setExacto(true, FraccionesCompletas1->isChecked());
        exacta.setPlanteamiento(MostrarPlanteamiento1->isChecked());
        const quenfor::Salida respuesta = ejecutor_.Ejecutar(exacta, [&] {
            quenfor::CadenasDeHoja cadenas(*sustituida, exacta.separador());
            std::optional<bool> irreductible;
            if (entrada.requisito == quenfor::Requisito::CadenaIrreductible) {
                // The substituted chain has had no classification: a quiet
                // one answers whether the analysis applies.
                const quenfor::Salida clases =
                    quenfor::EjecutarEntrada(*quenfor::BuscarPorPalabra(kPalabraClasificar), exacta, cadenas, {});
                if (clases.estado == quenfor::Salida::Estado::ValidacionFallida)
                    return clases;
                if (!quenfor::Cumple(entrada.requisito, {clases.irreductible}))
                    throw quenfor::EEntradaNoValida(quenfor::MotivoRechazo(entrada.requisito));
                irreductible = clases.irreductible;
            }
            return quenfor::EjecutarEntrada(entrada, exacta, cadenas, valores, irreductible);
        });
        if (respuesta.estado != quenfor::Salida::Estado::Hecho) {
            MostrarSalida(respuesta);
            return;
        }
        // Its lines only: a classification it found is the substituted
        // chain's, not the sheet's, and enables nothing.
        salida.lineas.insert(salida.lineas.end(), respuesta.lineas.begin(), respuesta.lineas.end());
        MostrarSalida(salida);
        return;
    }
    MostrarSalida(salida);
    if (opciones.supuesto) {
        supuestoHoja_ = copia;
        supuestoValores_ = opciones.valores;
        supuestoDominio_ = opciones.dominio;
    }
}

void TMainForm::PonerValoresParametros(const std::string& valores)
{
    valoresParametros_ = valores;
    SustituirValores1->setText(valores.empty()
                                   ? QStringLiteral("Sustituir valores...")
                                   : QStringLiteral("Sustituir valores (%1)...").arg(QString::fromStdString(valores)));
}

void TMainForm::SustituirValores()
{
    PonerValoresParametros(
        PedirTextoParametrico(QStringLiteral("Sustituir valores"),
                              QStringLiteral("Valores de los parámetros, como p=2/5, q=1/3 (vacío: las fórmulas)"),
                              valoresParametros_, &quenfor::OpcionesParametricas::valores));
}

// A text the core refuses (a name that is no parameter, a value that makes a
// cell negative, an interval backwards) is told when typed, and the one in
// use stays: the chain is classified with it, once it classifies without it
// (a sheet's own fault, an empty cell or a row that does not sum to 1, is
// the analyses' to tell; what was typed cannot be judged yet). Values are
// checked inside the intervals in use.
std::string TMainForm::PedirTextoParametrico(const QString& titulo, const QString& pregunta, const std::string& actual,
                                             std::string quenfor::OpcionesParametricas::*campo)
{
    const std::string texto =
        interaccion_.InputBox(this, titulo, pregunta, QString::fromStdString(actual)).trimmed().toStdString();
    if (texto.empty() || !quenfor::HojaConParametros(hoja_))
        return texto;
    quenfor::OpcionesParametricas sin;
    sin.separador = analisis_.separador();
    sin.dominio = dominioParametros_;
    sin.*campo = {};
    quenfor::OpcionesParametricas con = sin;
    con.*campo = texto;
    try {
        quenfor::AnalizarConParametros(hoja_, kPalabraClasificar, {}, sin);
    } catch (const quenfor::Error&) {
        return texto;
    }
    quenfor::AnalizarConParametros(hoja_, kPalabraClasificar, {}, con);
    return texto;
}

void TMainForm::PonerDominioParametros(const std::string& dominio)
{
    dominioParametros_ = dominio;
    IntervalosParametros1->setText(
        dominio.empty() ? QStringLiteral("Intervalos de los parámetros...")
                        : QStringLiteral("Intervalos de los parámetros (%1)...").arg(QString::fromStdString(dominio)));
    if (Figuras)
        Figuras->PonerDominio(dominio);
}

void TMainForm::IntervalosParametros()
{
    PonerDominioParametros(PedirTextoParametrico(
        QStringLiteral("Intervalos de los parámetros"),
        QStringLiteral("Intervalo de cada parámetro que no va de 0 a 1, como a=0..10 (vacío: todos entre 0 y 1)"),
        dominioParametros_, &quenfor::OpcionesParametricas::dominio));
}

void TMainForm::OlvidarParametros()
{
    PonerValoresParametros({});
    PonerDominioParametros({});
}

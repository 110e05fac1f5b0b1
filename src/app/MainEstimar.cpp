// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The main window's estimate from observations: a file of observed states,
// a few choices, and the estimated chain put into the sheet.
#include "Main.h"

#include "ModeloHoja.h"
#include "base/Errors.h"
#include "markov/Estimacion.h"
#include "problem/Observaciones.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kFiltroObservaciones = QStringLiteral("Observaciones (*.csv *.tsv *.txt);;Todos los archivos (*)");

// The states a user typed: separated by ";" when there is one (names may
// hold blanks), otherwise by blanks.
std::vector<std::string> Lista(const QString& texto)
{
    const QStringList partes = texto.contains(QLatin1Char(';'))
                                   ? texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                   : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::vector<std::string> r;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            r.push_back(p.trimmed().toStdString());
    return r;
}

// The choices of the estimate, each widget named for the tests.
struct DialogoEstimar {
    QDialog dialogo;
    QLineEdit* nivel;
    QComboBox* sinDatos;
    QLineEdit* absorbentes;

    DialogoEstimar(QWidget* padre, const std::vector<std::string>& estados) : dialogo(padre)
    {
        dialogo.setObjectName(QStringLiteral("DialogoEstimar"));
        dialogo.setWindowTitle(QStringLiteral("Estimar de observaciones"));
        auto* forma = new QFormLayout(&dialogo);
        QString lista;
        for (const std::string& e : estados)
            lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromStdString(e);
        auto* nombres = new QLabel(QStringLiteral("Estados observados: ") + lista, &dialogo);
        nombres->setWordWrap(true);
        forma->addRow(nombres);
        nivel = new QLineEdit(QStringLiteral("95 %"), &dialogo);
        nivel->setObjectName(QStringLiteral("Nivel"));
        forma->addRow(QStringLiteral("Nivel de confianza:"), nivel);
        sinDatos = new QComboBox(&dialogo);
        sinDatos->setObjectName(QStringLiteral("FilasSinDatos"));
        sinDatos->addItem(QStringLiteral("absorbente (se queda en su estado)"));
        sinDatos->addItem(QStringLiteral("uniforme (1/n a cada estado)"));
        sinDatos->addItem(QStringLiteral("vacía (la relleno yo)"));
        forma->addRow(QStringLiteral("Fila sin datos:"), sinDatos);
        absorbentes = new QLineEdit(&dialogo);
        absorbentes->setObjectName(QStringLiteral("Absorbentes"));
        absorbentes->setPlaceholderText(QStringLiteral("nombres o números; con ; si llevan espacios"));
        forma->addRow(QStringLiteral("Estados absorbentes:"), absorbentes);
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
        QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
        QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
        forma->addRow(botones);
    }
};

} // namespace

void TMainForm::EstimarDeObservaciones()
{
    // As Open does: nothing is replaced before the user has said what to keep.
    if (!ConfirmarCambios())
        return;
    const QString nombre = interaccion_.AbrirArchivo(this, kFiltroObservaciones);
    if (nombre.isEmpty())
        return;
    const quenfor::Observaciones obs = quenfor::LeerObservaciones(RutaLocal(nombre));
    DialogoEstimar d(this, obs.estados);
    if (!interaccion_.MostrarModal(d.dialogo))
        return;
    quenfor::OpcionesEstimacion opciones;
    const std::optional<double> nivel = quenfor::LeerNivelConfianza(d.nivel->text().toStdString());
    if (!nivel)
        throw quenfor::EEntradaNoValida("El nivel de confianza va entre 0 y 1, como 0,95, o en porcentaje, como 95 %");
    opciones.nivel = *nivel;
    const quenfor::FilaSinDatos rellenos[] = {quenfor::FilaSinDatos::Absorbente, quenfor::FilaSinDatos::Uniforme,
                                              quenfor::FilaSinDatos::Vacia};
    opciones.sinDatos = rellenos[std::clamp(d.sinDatos->currentIndex(), 0, 2)];
    opciones.absorbentes = quenfor::EstadosNombrados(Lista(d.absorbentes->text()), obs.estados);
    const quenfor::Estimacion estimacion = quenfor::Estimar(obs.estados, obs.conteos, opciones);
    quenfor::Hoja hoja = quenfor::HojaEstimada(estimacion);

    // Everything is computed: only now does the window change.
    Modelo->Modificar([&] { hoja_ = std::move(hoja); });
    NombreProblema.clear();
    FProblema->setText(nombre);
    HabilitarResolver(hoja_.MatrizCompleta());
    PonerEstadoCadena({});
    OlvidarParametros();
    AnadirLineaMemo("Observaciones de " + nombre.toStdString());
    for (const std::string& nota : obs.notas)
        AnadirLineaMemo(nota);
    for (const std::string& linea : quenfor::InformeEstimacion(estimacion, analisis_.separador()))
        AnadirLineaMemo(linea);
    ActivarSolucion();
    // The sheet stays edited: the chain lives nowhere else yet, so leaving
    // asks to save it.
}

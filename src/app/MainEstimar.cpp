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
#include <optional>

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

// The choices of the estimate, each widget named for the tests. `leido`
// says what reading the file with the shape deduced from it gave: its
// states, or why it could not be read so.
struct DialogoEstimar {
    QDialog dialogo;
    QComboBox* forma;
    QLineEdit* nivel;
    QComboBox* sinDatos;
    QLineEdit* absorbentes;
    QLineEdit* laplace;

    DialogoEstimar(QWidget* padre, const QString& leido) : dialogo(padre)
    {
        dialogo.setObjectName(QStringLiteral("DialogoEstimar"));
        dialogo.setWindowTitle(QStringLiteral("Estimar de observaciones"));
        auto* filas = new QFormLayout(&dialogo);
        auto* nombres = new QLabel(leido, &dialogo);
        nombres->setWordWrap(true);
        filas->addRow(nombres);
        // In the order of FormaObservaciones.
        forma = new QComboBox(&dialogo);
        forma->setObjectName(QStringLiteral("Forma"));
        forma->addItem(QStringLiteral("la que se deduce de los datos"));
        forma->addItem(QStringLiteral("una secuencia por fila"));
        forma->addItem(QStringLiteral("una secuencia en una columna"));
        forma->addItem(QStringLiteral("pares desde, hasta (y cuántas veces)"));
        filas->addRow(QStringLiteral("Forma del archivo:"), forma);
        nivel = new QLineEdit(QStringLiteral("95 %"), &dialogo);
        nivel->setObjectName(QStringLiteral("Nivel"));
        filas->addRow(QStringLiteral("Nivel de confianza:"), nivel);
        sinDatos = new QComboBox(&dialogo);
        sinDatos->setObjectName(QStringLiteral("FilasSinDatos"));
        sinDatos->addItem(QStringLiteral("absorbente (se queda en su estado)"));
        sinDatos->addItem(QStringLiteral("uniforme (1/n a cada estado)"));
        sinDatos->addItem(QStringLiteral("vacía (la relleno yo)"));
        filas->addRow(QStringLiteral("Fila sin datos:"), sinDatos);
        absorbentes = new QLineEdit(&dialogo);
        absorbentes->setObjectName(QStringLiteral("Absorbentes"));
        absorbentes->setPlaceholderText(QStringLiteral("nombres o números; con ; si llevan espacios"));
        filas->addRow(QStringLiteral("Estados absorbentes:"), absorbentes);
        laplace = new QLineEdit(QStringLiteral("0"), &dialogo);
        laplace->setObjectName(QStringLiteral("Laplace"));
        laplace->setToolTip(
            QStringLiteral("Se suma a cada conteo de las filas con datos: con 1, ninguna "
                           "probabilidad de esas filas queda en 0 solo por no haberse visto."));
        filas->addRow(QStringLiteral("Pseudocuenta de Laplace:"), laplace);
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
        QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
        QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
        filas->addRow(botones);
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
    // The shape deduced from the data shows the states found; when it
    // cannot read the file, the dialog says why and another shape may.
    const std::string ruta = RutaLocal(nombre);
    std::optional<quenfor::Observaciones> deducidas;
    QString leido;
    try {
        deducidas = quenfor::LeerObservaciones(ruta);
        for (const std::string& e : deducidas->estados)
            leido += (leido.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromStdString(e);
        leido = QStringLiteral("Estados observados: ") + leido;
    } catch (const quenfor::EEntradaNoValida& e) {
        leido = QStringLiteral("Con la forma que se deduce de los datos no se puede leer el archivo: ") +
                QString::fromStdString(e.what()) + QStringLiteral(". Elija abajo su forma.");
    }
    DialogoEstimar d(this, leido);
    if (!interaccion_.MostrarModal(d.dialogo))
        return;
    const quenfor::FormaObservaciones formas[] = {
        quenfor::FormaObservaciones::Automatica, quenfor::FormaObservaciones::Filas,
        quenfor::FormaObservaciones::Columna, quenfor::FormaObservaciones::Pares};
    const quenfor::FormaObservaciones forma = formas[std::clamp(d.forma->currentIndex(), 0, 3)];
    const quenfor::Observaciones obs = forma == quenfor::FormaObservaciones::Automatica && deducidas
                                           ? std::move(*deducidas)
                                           : quenfor::LeerObservaciones(ruta, forma);
    quenfor::OpcionesEstimacion opciones;
    const std::optional<double> nivel = quenfor::LeerNivelConfianza(d.nivel->text().toStdString());
    if (!nivel)
        throw quenfor::EEntradaNoValida("El nivel de confianza va entre 0 y 1, como 0,95, o en porcentaje, como 95 %");
    opciones.nivel = *nivel;
    const std::optional<std::uint64_t> pseudocuenta = quenfor::LeerPseudocuenta(d.laplace->text().toStdString());
    if (!pseudocuenta)
        throw quenfor::EEntradaNoValida("La pseudocuenta de Laplace es un número entero de 0 a 1000000");
    opciones.pseudocuenta = *pseudocuenta;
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

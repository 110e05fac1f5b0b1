// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The parameter dialogs on their own: texts, layout, keys and tab order,
// shown for real and answered by key presses.
#include "CajaEntrada.h"
#include "DeiAjUnit.h"
#include "DialogoFuente.h"
#include "DialogoDistribucion.h"
#include "DialogoImpresora.h"
#include "gui/Escala.h"
#include "FijUnit1.h"
#include "Traduccion.h"
#include "Fixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLocale>
#include <QScopeGuard>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

namespace {

// Exercises the dialogs directly: some checks read the geometry and texts a freshly built dialog
// has, others run it modally through InteraccionReal and answer it. Since a modal call blocks,
// those tests queue a zero-delay timer first; its callback runs inside the dialog's event loop,
// inspects or fills the widgets and closes it, and the result is checked once the call returns.
// Slots ending in _data feed rows to the test of the same name, and a fresh Vigilante surrounds
// each row. Font changes to the application are undone within the test that makes them, but the Qt
// translation is not, so the slot installing it has to stay last.
std::unique_ptr<DialogoEstados> NuevoDialogo(const QString& clase)
{
    // Any other string yields a TFijForm, so the data rows must spell "TDeiAj" exactly.
    if (clase == QLatin1String("TDeiAj"))
        return std::make_unique<TDeiAj>();
    return std::make_unique<TFijForm>();
}

} // namespace

// Qt Test runs the private slots in declaration order, with init and cleanup around each data row;
// moving a slot therefore changes what state it inherits.
class DialogosTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Vigilante> vigilante;

private slots:
    void init() { vigilante = std::make_unique<Vigilante>(); }
    // Runs after failed tests too. The list has to be read before the reset destroys it; if the
    // check fails, the function returns early and the next init replaces the old object.
    void cleanup()
    {
        QVERIFY2(vigilante->intrusos.isEmpty(), qPrintable(vigilante->intrusos.join(", ")));
        vigilante.reset();
    }

    void textosYDisposicion_data()
    {
        // Sizes and rectangles in the rows are unscaled design pixels; the test passes them
        // through Escalar before comparing, so the rows hold at any scale factor.
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("rotulos");
        QTest::addColumn<QSize>("cliente");
        QTest::addColumn<QRect>("ei");
        QTest::addColumn<QRect>("aceptar");
        // True for a dialog of fixed size without a maximize button, false for one that can be
        // resized and maximized.
        QTest::addColumn<bool>("fijo");
        QTest::newRow("TDeiAj") << "TDeiAj"
                                << "Probabilidad de transición"
                                << QStringList{"Probabilidad de ir de  e", "a  e", "en", "pasos"} << QSize(447, 119)
                                << QRect(158, 17, 30, 24) << QRect(98, 59, 93, 31) << true;
        QTest::newRow("TFijForm") << "TFijForm"
                                  << "Probabilidad de tiempos de primera pasada"
                                  << QStringList{"Probabilidad de que el tiempo de primera psada de e", "a  e", "sean",
                                                 "pasos"}
                                  << QSize(642, 114) << QRect(325, 17, 31, 24) << QRect(197, 59, 92, 31) << false;
    }
    void textosYDisposicion()
    {
        QFETCH(QString, clase);
        QFETCH(QString, titulo);
        QFETCH(QStringList, rotulos);
        QFETCH(QSize, cliente);
        QFETCH(QRect, ei);
        QFETCH(QRect, aceptar);
        QFETCH(bool, fijo);
        // The dialog is never shown here, so the geometry checked is what construction alone
        // leaves.
        const auto d = NuevoDialogo(clase);
        QCOMPARE(d->windowTitle(), titulo);
        QCOMPARE(QStringList({d->Label1->text(), d->Label2->text(), d->Label3->text(), d->Label4->text()}), rotulos);
        // These starting texts matter elsewhere: teclas types a 7 after the 3 in npasos and
        // expects 37.
        QCOMPARE(QStringList({d->ei->text(), d->ej->text(), d->npasos->text()}), QStringList({"1", "2", "3"}));
        QCOMPARE(d->ei->objectName(), QStringLiteral("ei"));
        QCOMPARE(d->ej->objectName(), QStringLiteral("ej"));
        QCOMPARE(d->npasos->objectName(), QStringLiteral("npasos"));
        QCOMPARE(d->BitBtn1->text(), QStringLiteral("Aceptar"));
        QCOMPARE(d->BitBtn2->text(), QStringLiteral("Cancelar"));
        QVERIFY(d->BitBtn1->isDefault());
        QVERIFY(!d->BitBtn1->icon().isNull() && !d->BitBtn2->icon().isNull());
        // The design sizes and positions, or more where the texts need it.
        QVERIFY(d->width() >= Escalar(cliente.width()) && d->height() >= Escalar(cliente.height()));
        // A wide label may push the edit to the right, so x is only a lower bound, while its y and
        // width must match the design exactly.
        QVERIFY(d->ei->x() >= Escalar(ei.x()));
        QCOMPARE(d->ei->y(), Escalar(ei.y()));
        QCOMPARE(d->ei->width(), Escalar(ei.width()));
        QVERIFY(d->ei->height() >= Escalar(ei.height()));
        QCOMPARE(d->BitBtn1->x(), Escalar(aceptar.x()));
        QVERIFY(d->BitBtn1->y() >= Escalar(aceptar.y()));
        QVERIFY(d->BitBtn1->width() >= Escalar(aceptar.width()));
        // A fixed size shows in Qt as equal minimum and maximum sizes. Comparing with the flag,
        // instead of only verifying it, also proves that TFijForm can still be resized.
        QCOMPARE(d->minimumSize() == d->maximumSize(), fijo);
        QCOMPARE(bool(d->windowFlags() & Qt::WindowMaximizeButtonHint), !fijo);

        // Tab order: ei, ej, npasos, Aceptar, Cancelar.
        QWidget* w = d->ei;
        QStringList orden;
        for (int k = 0; k < 5; ++k, w = w->nextInFocusChain()) {
            // The focus chain also holds widgets that cannot take focus, such as labels, so these
            // are skipped. The chain is circular, which is why the outer loop stops by count and
            // not at an end.
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            orden << w->objectName();
        }
        QCOMPARE(orden, QStringList({"ei", "ej", "npasos", "BitBtn1", "BitBtn2"}));
    }

    // At any font, each label is as wide as its text, the edits follow their
    // labels without covering them, and everything lies inside the dialog.
    void sinSolapes_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<int>("puntos");
        // Two classes by three sizes give six rows, with names such as "TDeiAj 14 pt".
        for (const char* clase : {"TDeiAj", "TFijForm"})
            for (int puntos : {8, 14, 24})
                QTest::addRow("%s %d pt", clase, puntos) << clase << puntos;
    }
    void sinSolapes()
    {
        QFETCH(QString, clase);
        QFETCH(int, puntos);
        const QFont antes = QApplication::font();
        QFont grande = antes;
        grande.setPointSize(puntos);
        // The application font only has to be large while the dialog is built. It is put back
        // before the first check, because a failed check returns at once and would leave the large
        // font to later tests. The point size compared below shows that the dialog keeps the font
        // it was built with.
        QApplication::setFont(grande);
        const auto d = NuevoDialogo(clase);
        QApplication::setFont(antes);

        const QFontMetrics medidas(d->font());
        QCOMPARE(d->font().pointSize(), puntos);
        // Listed from left to right as they stand on the row; the loop over neighbours depends on
        // this order.
        const QList<QWidget*> fila = {d->Label1, d->ei, d->Label2, d->ej, d->Label3, d->npasos, d->Label4};
        for (QLabel* rotulo : {d->Label1, d->Label2, d->Label3, d->Label4})
            QVERIFY2(rotulo->width() >= medidas.horizontalAdvance(rotulo->text()), qPrintable(rotulo->text()));
        // QRect::right() is left + width - 1, so the strict comparison lets neighbours touch but
        // not overlap: a widget at x 10 with width 20 ends at 29, and the next may start at 30.
        for (int k = 1; k < fila.size(); ++k)
            QVERIFY2(fila[k - 1]->geometry().right() < fila[k]->geometry().left(),
                     qPrintable(fila[k - 1]->objectName() + " / " + fila[k]->objectName()));
        for (QLineEdit* caja : {d->ei, d->ej, d->npasos})
            QVERIFY(caja->height() >= caja->sizeHint().height());
        // Child geometries are relative to the dialog, so they are compared with rect(), which
        // starts at 0,0, and not with the dialog's own geometry on the screen.
        const QRect dentro = d->rect();
        for (QWidget* w : fila + QList<QWidget*>{d->BitBtn1, d->BitBtn2})
            QVERIFY2(dentro.contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY(d->BitBtn1->geometry().top() > d->npasos->geometry().bottom());
        QVERIFY(d->BitBtn1->geometry().right() < d->BitBtn2->geometry().left());
        QVERIFY(d->BitBtn1->width() >= d->BitBtn1->sizeHint().width());

        // The dialog follows a later change of font too.
        d->setFont(QFont(antes.family(), puntos + 6));
        // No event loop runs after setFont, so the new layout must be in place when that call
        // returns. In the 24 pt row the font is now 30 pt.
        QVERIFY(d->Label1->geometry().right() < d->ei->geometry().left());
        QVERIFY(d->rect().contains(d->Label4->geometry()));
    }

    // The input boxes: the prompt and the edit apart, and the whole title
    // fits the width, also in a large font.
    void cajaEntrada_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("puntos");
        // Two titles by two sizes, four rows; the long title is there to make the title, and not
        // the prompt, decide the width.
        for (int puntos : {8, 14}) {
            QTest::addRow("estados %d pt", puntos) << "Cadena de Markov" << puntos;
            QTest::addRow("etapas %d pt", puntos) << "Matriz de probabilidades de transición de n etapas" << puntos;
        }
    }
    void cajaEntrada()
    {
        QFETCH(QString, titulo);
        QFETCH(int, puntos);
        const QFont antes = QApplication::font();
        QFont grande = antes;
        grande.setPointSize(puntos);
        QApplication::setFont(grande);
        const auto caja = CrearCajaEntrada(nullptr, titulo, QStringLiteral("Número de Estados"), QStringLiteral("4"));
        // A failed check leaves the function early, so a guard restores the font. Unlike in
        // sinSolapes, the large font stays set while the box is shown and measured.
        const auto restaurar = qScopeGuard([&] { QApplication::setFont(antes); });
        caja->show();
        QVERIFY(QTest::qWaitForWindowExposed(caja.get()));

        QCOMPARE(caja->windowTitle(), titulo);
        QCOMPARE(caja->textValue(), QStringLiteral("4"));
        QVERIFY(caja->width() >= AnchoParaTitulo(*caja, titulo));
        // A second measure that does not rely on AnchoParaTitulo: were that helper to return too
        // little, the bold width of the title would still expose a box that is too narrow.
        QFont negrita = caja->font();
        negrita.setBold(true);
        QVERIFY(caja->width() > QFontMetrics(negrita).horizontalAdvance(titulo));
        auto* rotulo = caja->findChild<QLabel*>();
        auto* edicion = caja->findChild<QLineEdit*>();
        QVERIFY(rotulo && edicion);
        QVERIFY(!rotulo->geometry().intersects(edicion->geometry()));
        QVERIFY(rotulo->width() >= QFontMetrics(rotulo->font()).horizontalAdvance(rotulo->text()));
        caja->reject();
    }

    void teclas_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<int>("resultado");
        // Four answers for each class, eight rows in all; only Enter accepts.
        for (const char* clase : {"TDeiAj", "TFijForm"}) {
            QTest::addRow("%s Enter", clase) << clase << "Enter" << int(QDialog::Accepted);
            QTest::addRow("%s Escape", clase) << clase << "Escape" << int(QDialog::Rejected);
            QTest::addRow("%s cierre", clase) << clase << "cierre" << int(QDialog::Rejected);
            QTest::addRow("%s Cancelar", clase) << clase << "Cancelar" << int(QDialog::Rejected);
        }
    }
    // Shown for real, as the program does, and answered from inside the
    // dialog's own event loop; the texts typed stay for the next showing.
    void teclas()
    {
        QFETCH(QString, clase);
        QFETCH(QString, respuesta);
        QFETCH(int, resultado);
        const auto d = NuevoDialogo(clase);
        // Fires once MostrarModal runs its event loop. Capturing by reference is sound because
        // that call does not return until the dialog is closed, so the locals outlive the
        // callback.
        QTimer::singleShot(0, d.get(), [&] {
            // The key is sent straight to npasos without tabbing into it; tabbing would select the
            // 3, and the 7 would replace it instead of making 37.
            QTest::keyClicks(d->npasos, QStringLiteral("7"));
            if (respuesta == QLatin1String("Enter"))
                QTest::keyClick(d->npasos, Qt::Key_Return);
            else if (respuesta == QLatin1String("Escape"))
                QTest::keyClick(d->npasos, Qt::Key_Escape);
            else if (respuesta == QLatin1String("cierre"))
                d->close();
            else
                d->BitBtn2->click();
        });
        // MostrarModal answers yes or no, which is turned into the dialog codes the rows hold.
        QCOMPARE(InteraccionReal().MostrarModal(*d) ? int(QDialog::Accepted) : int(QDialog::Rejected), resultado);
        QCOMPARE(d->npasos->text(), QStringLiteral("37"));
    }

    // The initial distribution's dialog is laid out from its texts: shown
    // for real, for a small and the largest sheet, no two of its widgets
    // overlap and no text is cut; Enter accepts with what was typed.
    void dialogoDistribucion_data()
    {
        QTest::addColumn<int>("estados");
        QTest::newRow("3 estados") << 3;
        QTest::newRow("100 estados") << 100;
    }
    void dialogoDistribucion()
    {
        QFETCH(int, estados);
        DialogoDistribucion d;
        d.PrepararEstados(estados);
        QCOMPARE(d.windowTitle(), QStringLiteral("Evolución de la distribución"));
        // States count from 1: with 3 states, 1 to 3 give an edit, while 0 and 4 give null.
        QVERIFY(d.Probabilidad(estados) && !d.Probabilidad(estados + 1) && !d.Probabilidad(0));
        QCOMPARE(d.Probabilidad(estados)->objectName(), QStringLiteral("p%1").arg(estados));
        QCOMPARE(d.rangoEstados->text(), QStringLiteral("(de 1 a %1)").arg(estados));

        // The checks run inside the event loop because visibility and final geometry are only
        // settled once the dialog is shown.
        QTimer::singleShot(0, &d, [&] {
            // The dialog and the scrolled content are checked apart, each with its direct children
            // only, since geometries can be compared only between widgets of the same parent.
            for (QWidget* dentro : {static_cast<QWidget*>(&d), d.zonaProbabilidades->widget()}) {
                QList<QWidget*> vistos;
                for (QWidget* w : dentro->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w->isVisible())
                        vistos << w;
                for (int a = 0; a < vistos.size(); ++a) {
                    // A word-wrapped label may be narrower than its size hint and still show its
                    // whole text, so it is left out.
                    if (auto* rotulo = qobject_cast<QLabel*>(vistos[a]); rotulo && !rotulo->wordWrap())
                        QVERIFY2(rotulo->width() >= rotulo->sizeHint().width(), qPrintable(rotulo->text()));
                    for (int b = a + 1; b < vistos.size(); ++b)
                        QVERIFY2(!vistos[a]->geometry().intersects(vistos[b]->geometry()),
                                 qPrintable(vistos[a]->objectName() + " / " + vistos[b]->objectName()));
                }
            }
            for (QAbstractButton* boton : d.findChildren<QAbstractButton*>())
                QVERIFY2(boton->width() >= boton->sizeHint().width(), qPrintable(boton->text()));
            QVERIFY(d.estadoInicial->isEnabled() && !d.zonaProbabilidades->isEnabled());
            // Exactly one of the two inputs is enabled at a time: the starting state at first, the
            // probabilities after this click, which also moves the focus to the first of them.
            d.desdeProbabilidades->click();
            QVERIFY(!d.estadoInicial->isEnabled() && d.zonaProbabilidades->isEnabled());
            QCOMPARE(d.focusWidget(), d.Probabilidad(1));
            // Tab order: the probabilities in state order, then the steps.
            QStringList orden;
            QWidget* w = d.desdeProbabilidades;
            // Takes estados + 1 stops, stepping before each look so that the radio button itself
            // is not counted. For 3 states the list is p1, p2, p3, npasos, so index 2 is the last
            // probability.
            for (int k = 0; k <= estados; ++k) {
                w = w->nextInFocusChain();
                while (w->focusPolicy() == Qt::NoFocus)
                    w = w->nextInFocusChain();
                orden << w->objectName();
            }
            QCOMPARE(orden.first(), QStringLiteral("p1"));
            QCOMPARE(orden.at(estados - 1), QStringLiteral("p%1").arg(estados));
            QCOMPARE(orden.last(), QStringLiteral("npasos"));
            // Typing appends to the initial texts: "/2" after the 1 of the first state makes 1/2,
            // and the "0" below turns the 10 steps into 100. The last state is replaced whole by
            // setText.
            QTest::keyClicks(d.Probabilidad(1), QStringLiteral("/2"));
            d.Probabilidad(estados)->setText(QStringLiteral("1/2"));
            QTest::keyClicks(d.npasos, QStringLiteral("0"));
            QTest::keyClick(d.npasos, Qt::Key_Return);
        });
        QVERIFY(InteraccionReal().MostrarModal(d));
        // Valores gives the probabilities in state order and then the steps; untouched states stay
        // at "0". For 3 states that is 1/2, 0, 1/2, 100.
        std::vector<std::string> esperados(estados, "0");
        esperados.front() = "1/2";
        esperados.back() = "1/2";
        esperados.push_back("100");
        QCOMPARE(d.Valores(), esperados);
        // With the other option chosen, the list shrinks to the starting state and the steps,
        // whatever the probabilities still hold.
        d.desdeEstado->setChecked(true);
        QCOMPARE(d.Valores(), (std::vector<std::string>{"1", "100"}));
    }

    // The printer-setup dialog through the real exchange: Cancel keeps the
    // printer as it was, OK hands over paper and orientation, and the next
    // showing opens on them.
    void configurarImpresora()
    {
        QPrinter impresora(QPrinter::HighResolution);
        // PDF output keeps the test independent of the printers installed on the machine.
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setPageSize(QPageSize(QPageSize::A4));
        impresora.setPageOrientation(QPageLayout::Portrait);
        // Queues the answer for the next modal dialog, so it must be called just before the call
        // that opens it. The flag is captured by value because responder has already returned when
        // the timer fires.
        const auto responder = [](bool aceptar) {
            QTimer::singleShot(0, [aceptar] {
                // The dialog is created inside ConfigurarImpresora, so the callback can only reach
                // it as the active modal widget.
                auto* d = qobject_cast<DialogoImpresora*>(QApplication::activeModalWidget());
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QStringLiteral("Configurar impresora"));
                d->Papel->setCurrentIndex(d->Papel->findData(static_cast<int>(QPageSize::Letter)));
                d->Horizontal->setChecked(true);
                aceptar ? d->accept() : d->reject();
            });
        };
        const Interaccion real = InteraccionReal();

        // Both passes make the same changes in the dialog, so A4 and portrait surviving this one
        // show that reject discards them. It has to come before the accepted pass, which alters
        // the printer.
        responder(false);
        real.ConfigurarImpresora(nullptr, impresora);
        QCOMPARE(impresora.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(impresora.pageLayout().orientation(), QPageLayout::Portrait);

        responder(true);
        real.ConfigurarImpresora(nullptr, impresora);
        QCOMPARE(impresora.pageLayout().pageSize().id(), QPageSize::Letter);
        QCOMPARE(impresora.pageLayout().orientation(), QPageLayout::Landscape);

        DialogoImpresora otra(impresora);
        QCOMPARE(otra.Papel->currentData().toInt(), static_cast<int>(QPageSize::Letter));
        QVERIFY(otra.Horizontal->isChecked());
    }

    // The real font dialog with its colour button: it opens on the font and
    // colour given and gives them back on OK.
    void dialogoFuente()
    {
        QFont fuente(QApplication::font().family(), 13);
        fuente.setUnderline(true);
        // Passed both ways: the dialog opens on this colour, and on OK the chosen one is written
        // back into it.
        QColor color(0, 0, 180);
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<DialogoFuente*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("BotonColor")));
            QCOMPARE(d->Color(), QColor(0, 0, 180));
            QCOMPARE(d->Fuente().pointSize(), 13);
            QVERIFY(d->Fuente().underline());
            d->PonerColor(QColor(0, 128, 0));
            d->accept();
        });
        const std::optional<QFont> elegida = InteraccionReal().ElegirFuente(nullptr, fuente, color);
        QVERIFY(elegida);
        QCOMPARE(elegida->pointSize(), 13);
        QCOMPARE(color, QColor(0, 128, 0));

        // Closing without OK must return an empty optional and leave the colour variable
        // untouched.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QColor otro(1, 2, 3);
        QVERIFY(!InteraccionReal().ElegirFuente(nullptr, fuente, otro));
        QCOMPARE(otro, QColor(1, 2, 3));
    }

    // Last: the translation stays installed for the rest of the program.
    // Qt's own buttons speak Spanish; the program's texts stay as they are.
    void traduccionQt()
    {
        QVERIFY(CargarTraduccionQt(*QCoreApplication::instance(), QLocale(QLocale::Spanish, QLocale::Spain)));
        // Built after the translation is installed, so its buttons take their texts from it.
        const auto caja = CrearCajaEntrada(nullptr, QStringLiteral("Cadena de Markov"),
                                           QStringLiteral("Número de Estados"), QStringLiteral("4"));
        auto* botones = caja->findChild<QDialogButtonBox*>();
        QVERIFY(botones);
        // The & that marks the shortcut key is removed, since where it stands is up to the
        // translation.
        QCOMPARE(botones->button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("Aceptar"));
        QCOMPARE(botones->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Cancelar"));
        QCOMPARE(caja->labelText(), QStringLiteral("Número de Estados"));
        QFileDialog archivo(nullptr);
        // A native dialog would bring the platform's own labels; only Qt's own dialog shows
        // whether the translation works.
        archivo.setOption(QFileDialog::DontUseNativeDialog);
        archivo.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(archivo.labelText(QFileDialog::Accept).remove(QLatin1Char('&')), QStringLiteral("Guardar"));
        // When no translation can be loaded for the language, the function must return false and
        // not claim success.
        QVERIFY(!CargarTraduccionQt(*QCoreApplication::instance(), QLocale(QLocale::Zulu)));
    }
};

// QTEST_MAIN creates the QApplication that widgets need before any slot runs. The .moc include
// after it is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DialogosTest)
#include "DialogosTest.moc"

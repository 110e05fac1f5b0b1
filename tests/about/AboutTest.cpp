// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The About box: its content and layout, the links, the mail failure, the
// cursor rule and its keys.
#include "AboutU.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrlQuery>

#include <cmath>

namespace {

// Checks the About box from outside, through its widgets, synthetic mouse and key events and the
// application's override cursor. Expected positions are written in design units and scaled to the
// screen's resolution before they are compared. Link presses end either in a recording handler
// registered with QDesktopServices or in callbacks given to the box's constructor, which note the
// addresses asked for and the notices raised. Tests that need a box build their own, but the URL
// handlers and the override cursor belong to the whole application, so they must be back to normal
// when a test ends.
int D(int disenio)
{
    // At 120 dots per inch a size stays as written; at 96, a width of 597 gives 477.6 and is
    // rounded to 478.
    return static_cast<int>(std::lround(disenio * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 120.0));
}

// A mouse move with no button held, as the window system sends it.
void Mover(QWidget* w, QPoint donde = QPoint(2, 2))
{
    // Both the local and the global position are filled in. The event is delivered synchronously,
    // so the cursor can be checked as soon as this returns, wherever the real pointer is.
    QMouseEvent movimiento(QEvent::MouseMove, donde, w->mapToGlobal(donde), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &movimiento);
}

bool ConMano()
{
    // Null when no override is set, so a false result means either no override or one of another
    // shape.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::PointingHandCursor;
}

} // namespace

// Stands for the browser and the mail program.
class Escritorio : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were opened, repeats included, so that a test can count the
    // openings.
    QList<QUrl> abiertas;
public slots:
    // QDesktopServices calls this by its name, given as the string "abrir", so it has to stay a
    // slot that takes a QUrl.
    void abrir(const QUrl& direccion) { abiertas.append(direccion); }
};

class AboutTest : public QObject {
    Q_OBJECT
private:
    // The arguments of one call to the box's notice callback, kept so that a test can check them
    // after the press.
    struct Aviso {
        QWidget* padre;
        QString titulo, texto;
    };

private slots:
    // The columns must be added before the rows, and each row streams its values in column order.
    // Positions are in design units; the last column tells whether the label must look like a
    // link.
    void contenido_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QPoint>("posicion");
        QTest::addColumn<bool>("enlace");
        QTest::newRow("ProductName") << "ProductName"
                                     << "Quenfor" << QPoint(82, 12) << false;
        QTest::newRow("Label4") << "Label4"
                                << "Versión" << QPoint(249, 18) << false;
        QTest::newRow("Version") << "Version"
                                 << "2007" << QPoint(321, 18) << false;
        QTest::newRow("Comments") << "Comments"
                                  << "Autor: VV. AA." << QPoint(82, 46) << false;
        QTest::newRow("Label2") << "Label2"
                                << "quenfor@example.org" << QPoint(199, 44) << true;
        QTest::newRow("Label3") << "Label3"
                                << "Centro de Investigación de Ejemplo" << QPoint(82, 64) << false;
        QTest::newRow("Label1") << "Label1"
                                << "example.org" << QPoint(486, 64) << true;
        QTest::newRow("Label5") << "Label5"
                                << "Universidad de Ejemplo" << QPoint(82, 82) << false;
        QTest::newRow("Label9") << "Label9"
                                << "www.uni.example.org" << QPoint(323, 82) << true;
        QTest::newRow("Label7") << "Label7"
                                << "Licencia MIT" << QPoint(197, 204) << true;
    }
    void contenido()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, texto);
        QFETCH(QPoint, posicion);
        QFETCH(bool, enlace);
        TAboutBox caja;
        // The lookup goes by object name, so renaming a widget's object makes its row fail here,
        // before the pointer is used.
        auto* rotulo = caja.findChild<QLabel*>(nombre);
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), texto);
        QCOMPARE(rotulo->pos(), QPoint(D(posicion.x()), D(posicion.y())));
        QCOMPARE(rotulo->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(rotulo->font().underline(), enlace);
        // The product name is the one row with a larger, bold, dark red font; the other rows share
        // the small regular one.
        if (nombre == QLatin1String("ProductName")) {
            QCOMPARE(rotulo->font().pointSize(), 14);
            QVERIFY(rotulo->font().bold());
            QCOMPARE(rotulo->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        } else {
            QCOMPARE(rotulo->font().pointSize(), 9);
            QVERIFY(!rotulo->font().bold());
        }
        // The colour of a plain label is left unchecked; only links have to be blue.
        if (enlace)
            QCOMPARE(rotulo->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // Nothing runs off the box.
        QVERIFY(rotulo->geometry().right() < caja.width());
    }

    void disposicion()
    {
        TAboutBox caja;
        QCOMPARE(caja.windowTitle(), QStringLiteral("Acerca de ..."));
        // Equal minimum and maximum sizes are what keep the user from resizing the box.
        QCOMPARE(caja.minimumSize(), QSize(D(597), D(351)));
        QCOMPARE(caja.maximumSize(), QSize(D(597), D(351)));
        QVERIFY(!(caja.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(caja.Panel1->geometry(), caja.rect());
        QVERIFY(caja.Panel1->geometry().contains(caja.Shape1->geometry()));
        QCOMPARE(caja.ProgramIcon->geometry(), QRect(D(30), D(10), D(40), D(40)));
        QVERIFY(!caja.ProgramIcon->pixmap().isNull());
        QCOMPARE(caja.Image1->geometry(), QRect(D(197), D(142), D(167), D(56)));
        QCOMPARE(caja.Image1->pixmap().size(), QSize(D(129), D(40)));
        QCOMPARE(caja.BitBtn1->geometry(), QRect(D(249), D(297), D(92), D(31)));
        QCOMPARE(caja.BitBtn1->text(), QStringLiteral("Aceptar"));
        QVERIFY(caja.BitBtn1->isDefault());
        QVERIFY(QFile::exists(QStringLiteral(":/quenfor/quenfor.svg")));

        // Labels that share a line do not run into each other.
        const auto antes = [](QWidget* a, QWidget* b) {
            // right() is x + width - 1, so labels may touch but not overlap: one at 82 that is 10
            // wide ends at 91, and a neighbour at 92 passes. An empty string means there is no
            // clash; otherwise the text names both labels for the failure message.
            return a->geometry().right() < b->x() ? QString() : a->objectName() + " reaches " + b->objectName();
        };
        // Only neighbours on the same line are paired, left one first; swapping a pair would
        // report a clash that is not there.
        for (const QString& choque :
             {antes(caja.ProductName, caja.Label4), antes(caja.Label4, caja.Version), antes(caja.Comments, caja.Label2),
              antes(caja.Label3, caja.Label1), antes(caja.Label5, caja.Label9)})
            QVERIFY2(choque.isEmpty(), qPrintable(choque));
    }

    void centradaEnPantalla()
    {
        TAboutBox caja;
        // The box must be shown first, since its final position and its window frame are only
        // known then.
        caja.show();
        // Centred up to the width of the window frame.
        const QPoint desvio = caja.frameGeometry().center() - caja.screen()->geometry().center();
        // Up to 3 pixels off on either axis is accepted; a failure prints the measured offset.
        QVERIFY2(std::abs(desvio.x()) <= 3 && std::abs(desvio.y()) <= 3,
                 qPrintable(QStringLiteral("%1,%2").arg(desvio.x()).arg(desvio.y())));
    }

    void enlaces_data()
    {
        // The addresses come from the box's own constants and functions, so this data ties each
        // label to its target, not to a literal address.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QUrl>("direccion");
        QTest::newRow("Label1, el creador") << "Label1" << TAboutBox::WebAutor;
        QTest::newRow("Label9, la universidad") << "Label9" << TAboutBox::WebUniversidad;
        QTest::newRow("Label7, la licencia") << "Label7" << TAboutBox::WebLicencia;
        QTest::newRow("Label2, el correo") << "Label2" << TAboutBox::MensajeSendMail1();
    }
    void enlaces()
    {
        QFETCH(QString, nombre);
        QFETCH(QUrl, direccion);
        Escritorio escritorio;
        // Both schemes are diverted, so no row starts a real browser or mail program. The
        // registration is global and refers to a local object, hence its removal further down.
        for (const char* esquema : {"https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &escritorio, "abrir");
        QList<Aviso> avisos;
        {
            // The empty second argument leaves the box with its own way of opening, which goes
            // through QDesktopServices and so reaches the handler above. Only the notices are
            // intercepted.
            TAboutBox caja(nullptr, {}, [&](QWidget* p, const QString& t, const QString& x) {
                avisos.append({p, t, x});
            });
            caja.show();
            auto* rotulo = caja.findChild<QLabel*>(nombre);
            // Any button, at the press; every press opens again, a quick
            // second one (a double click) too.
            QTest::mousePress(rotulo, Qt::LeftButton);
            // Checked before the release, which proves that the press alone opens the link.
            QCOMPARE(escritorio.abiertas.size(), 1);
            QTest::mouseRelease(rotulo, Qt::LeftButton);
            QTest::mousePress(rotulo, Qt::RightButton);
            QTest::mouseRelease(rotulo, Qt::RightButton);
            QTest::mouseDClick(rotulo, Qt::LeftButton);
            QTest::mousePress(rotulo, Qt::MiddleButton);
            QVERIFY(caja.isVisible());
        }
        // Done once the box is gone and while the recording object still exists, so that later
        // tests do not meet this handler.
        for (const char* esquema : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
        // Four openings are expected: the left press, the right press, the double click and the
        // middle press. A release that opened something would make the list longer.
        QCOMPARE(escritorio.abiertas, QList<QUrl>(4, direccion));
        QVERIFY(avisos.isEmpty());
    }

    void mensajeDeCorreo()
    {
        const QUrl mensaje = TAboutBox::MensajeSendMail1();
        QCOMPARE(mensaje.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mensaje.path(), QString()); // no recipient
        const QUrlQuery consulta(mensaje);
        QCOMPARE(consulta.queryItems().size(), 1); // no subject
        // Full decoding turns %0D%0A back into CR LF and %40 into "@", so this compares the text
        // the reader of the mail would see.
        QCOMPARE(consulta.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("quenfor@example.org\r\nTolvina 2007\r\n"));
        // The encoded form is checked as well, because a space must travel as %20 and the line
        // ends must survive as escapes.
        QCOMPARE(mensaje.toEncoded(), QByteArray("mailto:?body=quenfor%40example.org%0D%0ATolvina%202007%0D%0A"));
    }

    void fallos()
    {
        QList<QUrl> pedidas;
        QList<Aviso> avisos;
        TAboutBox caja(
            nullptr,
            [&](const QUrl& u) {
                // Returning false plays a failed opening without touching the desktop, while the
                // list shows that the attempt was made.
                pedidas.append(u);
                return false;
            },
            [&](QWidget* p, const QString& t, const QString& x) {
                avisos.append({p, t, x});
            });
        caja.show();
        // A page that does not open is not reported.
        QTest::mousePress(caja.Label1, Qt::LeftButton);
        QVERIFY(avisos.isEmpty());
        // The mail is: a box centred on the screen, captioned "Error".
        QTest::mousePress(caja.Label2, Qt::LeftButton);
        // Both presses reached the opener, so the missing notice for the page is a matter of
        // silence, not of a request that was never made.
        QCOMPARE(pedidas.size(), 2);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos[0].padre, nullptr);
        QCOMPARE(avisos[0].titulo, QStringLiteral("Error"));
        QCOMPARE(avisos[0].texto, QStringLiteral("Error sending mail"));
        QVERIFY(caja.isVisible());
    }

    void cursor()
    {
        // The opener is replaced by one that claims success, so that nothing could leave the test
        // even if a link were opened.
        TAboutBox caja(nullptr, [](const QUrl&) { return true; });
        caja.show();
        QVERIFY(!ConMano());
        Mover(caja.Label1);
        QVERIFY(ConMano());
        // Over the pictures, the plain labels and the button it stays.
        for (QWidget* w : {static_cast<QWidget*>(caja.ProductName), static_cast<QWidget*>(caja.Comments),
                           static_cast<QWidget*>(caja.Image1), static_cast<QWidget*>(caja.ProgramIcon),
                           static_cast<QWidget*>(caja.BitBtn1)}) {
            // The moves run on from the link without a reset, so each widget is entered with the
            // hand already set and must leave it alone.
            Mover(w);
            QVERIFY2(ConMano(), qPrintable(w->objectName()));
        }
        // Shape1 and the panel are the places that take the hand away again.
        Mover(caja.Shape1);
        QVERIFY(!ConMano());
        Mover(caja.Label2);
        QVERIFY(ConMano());
        // Two links in a row, with nothing in between to restore the cursor. Override cursors are
        // stacked, so a second push here would need a second restore.
        Mover(caja.Label9);
        Mover(caja.Label7);
        Mover(caja.Panel1, QPoint(1, 1)); // the bevel
        QVERIFY(!ConMano());
        // Stricter than the check before it: an override of another shape would pass that one,
        // while this requires the stack to be empty.
        QVERIFY(!QGuiApplication::overrideCursor());

        // Closing the box never leaves the hand over the rest of the program.
        Mover(caja.Label7);
        QVERIFY(ConMano());
        // The box is closed with the hand still set, so closing itself has to restore the cursor.
        QTest::keyClick(&caja, Qt::Key_Return);
        QVERIFY(!caja.isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void teclas()
    {
        TAboutBox caja;
        caja.show();
        // QDialog normally rejects on Escape; this box has to ignore the key and stay open.
        QTest::keyClick(&caja, Qt::Key_Escape);
        QVERIFY(caja.isVisible());
        QTest::keyClick(&caja, Qt::Key_Return);
        QVERIFY(!caja.isVisible());
        // The result is set by closing through Return, which must count as accepting.
        QCOMPARE(caja.result(), int(QDialog::Accepted));

        // The close box closes it too; shown again, it is the same box.
        caja.show();
        // close() returns whether the widget accepted being closed, so a refusal fails here.
        QVERIFY(caja.close());
        QVERIFY(!caja.isVisible());
        caja.show();
        QCOMPARE(caja.ProductName->text(), QStringLiteral("Quenfor"));
        // The button is tried on the box shown for the third time, so reopening must not have
        // broken it.
        QTest::mouseClick(caja.BitBtn1, Qt::LeftButton);
        QVERIFY(!caja.isVisible());
        QCOMPARE(caja.result(), int(QDialog::Accepted));
    }
};

// The generated main creates the application object before any test runs, which the widgets and
// the screen lookup in D rely on. The moc output is included below because the Q_OBJECT classes
// are defined in a source file.
QTEST_MAIN(AboutTest)
#include "AboutTest.moc"

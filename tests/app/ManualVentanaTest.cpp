// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
// The manual: F1 at the page of the highlighted menu item, the help window
// and its navigation, "¿Qué es esto?" on every menu item, and pages whose
// links all land and whose quoted reports are what the analyses write.
#include "Fixture.h"
#include "Manual.h"
#include "OrdenesPrueba.h"
#include "markov/TablaAnalisis.h"
#include "problem/ProblemFile.h"

#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

namespace {

// The trailing slash matters: expected addresses are made by appending a file name, with or
// without a fragment, straight to this root. Pagina and Paginas read the same resources through
// the ":/ayuda" path form, since QFile and QDir take that rather than a qrc URL.
const QString kRaiz = QStringLiteral("qrc:/ayuda/");

// A page that cannot be opened comes back as an empty string, which is how Existe tells that a
// page is missing.
QString Pagina(const QString& archivo)
{
    QFile f(QStringLiteral(":/ayuda/") + archivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives bare file names without the directory, so each one can be passed to Pagina or appended to
// kRaiz.
QStringList Paginas() { return QDir(QStringLiteral(":/ayuda")).entryList({QStringLiteral("*.html")}); }

// The anchors a page defines: <a name="…">.
QSet<QString> Anclas(const QString& html)
{
    QSet<QString> anclas;
    // Only an anchor whose name attribute comes directly after "<a " is matched. Repeated names
    // collapse in the set, and the link test uses that to detect duplicates.
    static const QRegularExpression nombre(QStringLiteral("<a name=\"([^\"]*)\""));
    for (auto m = nombre.globalMatch(html); m.hasNext();)
        anclas.insert(m.next().captured(1));
    return anclas;
}

// Whether qrc:/ayuda/… names a page that exists and, with a fragment, an
// anchor of that page.
bool Existe(const QUrl& url)
{
    if (url.scheme() != QLatin1String("qrc") || !url.path().startsWith(QLatin1String("/ayuda/")))
        return false;
    // "/ayuda/" is 7 characters long, so "/ayuda/Figuras.html" leaves "Figuras.html". QUrl::path()
    // leaves the fragment out, which is why the fragment is checked separately against the page's
    // anchors.
    const QString html = Pagina(url.path().mid(7));
    return !html.isEmpty() && (!url.hasFragment() || Anclas(html).contains(url.fragment()));
}

// Goes one level deep: a bar entry without a menu is skipped, and an item that opens a submenu is
// returned as an item without its contents being walked.
QList<QAction*> AccionesDeMenus(QMenuBar& barra)
{
    QList<QAction*> acciones;
    for (QAction* m : barra.actions())
        if (QMenu* menu = m->menu())
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    acciones << a;
    return acciones;
}

} // namespace

// QObject has to stay the first base, because moc requires it with multiple inheritance. Manual()
// searches the window's children on each call instead of caching, so it gives null until a manual
// exists and the same tests can check both its absence and its appearance.
class ManualVentanaTest : public QObject, public ConVentana {
    Q_OBJECT
    VentanaManual* Manual() const { return ventana->findChild<VentanaManual*>(QStringLiteral("VentanaManual")); }
    // Dereferences Manual(), so a test must first have verified that the manual is there.
    QUrl Fuente() const { return Manual()->Navegador().source(); }

private slots:
    // Qt Test runs init and cleanup around each test function, and around each data row too, so no
    // row sees a manual opened by another.
    void init() { Crear(); }
    // The comparison makes a test fail in its cleanup when Destruir returns a list with entries,
    // even if its own checks passed.
    void cleanup() { QCOMPARE(Destruir(), QStringList()); }

    void ElManualVaAntesDeAcercaDe()
    {
        const QList<QAction*> ayuda = De<QMenu>("HelpMenu")->actions();
        QAction* manual = De("ManualItem");
        QCOMPARE(manual->text(), QStringLiteral("&Manual de Quenfor"));
        QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(De("QueEsEstoItem")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
        // The two index comparisons chain the order manual, "¿Qué es esto?", about; the check on
        // last() then pins the about item to the end of the menu.
        QVERIFY(ayuda.indexOf(manual) < ayuda.indexOf(De("QueEsEstoItem")));
        QVERIFY(ayuda.indexOf(De("QueEsEstoItem")) < ayuda.indexOf(De("HelpAboutItem")));
        QCOMPARE(ayuda.last(), De("HelpAboutItem"));
    }

    // F1 with no menu open: the start page, in a window that is not modal.
    void F1SinMenuAbreElInicio()
    {
        ventana->show();
        // Qt matches a window's shortcuts only while that window is active, so a key sent before
        // activation could go unanswered.
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        // With no manual beforehand, finding one after the key shows that F1 brought it into
        // being.
        QVERIFY(!Manual());
        QTest::keyClick(ventana.get(), Qt::Key_F1);
        QVERIFY(Manual());
        QVERIFY(Manual()->isVisible());
        QVERIFY(!Manual()->isModal());
        QCOMPARE(Fuente(), QUrl(kRaiz + QStringLiteral("index.html")));
        QVERIFY(Manual()->Navegador().toPlainText().contains(QStringLiteral("Primeros pasos")));
        // The window stays usable beside the manual.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // F1 while a menu shows an item highlighted: that item's page, and the
    // menu closes.
    void F1ConMenuAbiertoAbreLaPaginaDeLaOrden_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("accion");
        // The expected page is relative to kRaiz. The rows cover three kinds of mapping: a page
        // named after the action, an option whose page has another name (FraccionesExactas1 to
        // Fracciones.html), and a page covering a menu where the action's name is the anchor.
        QTest::addColumn<QString>("pagina");
        QTest::newRow("Resolver") << "ResolverMenu"
                                  << "Matriz1"
                                  << "Matriz1.html";
        QTest::newRow("Análisis") << "AnalisisMenu"
                                  << "Anlisisdeabsorcin1"
                                  << "Anlisisdeabsorcin1.html";
        QTest::newRow("opción") << "AnalisisMenu"
                                << "FraccionesExactas1"
                                << "Fracciones.html";
        QTest::newRow("Ver") << "VerMenu"
                             << "VerDiagrama"
                             << "Figuras.html#VerDiagrama";
        QTest::newRow("Archivo") << "FileMenu"
                                 << "FileExitItem"
                                 << "Archivo.html#FileExitItem";
    }
    void F1ConMenuAbiertoAbreLaPaginaDeLaOrden()
    {
        QFETCH(QString, menu);
        QFETCH(QString, accion);
        QFETCH(QString, pagina);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        auto* m = ventana->findChild<QMenu*>(menu);
        QVERIFY(m);
        // popup() returns at once, unlike exec(), so the test can go on with the menu open; the
        // wait below runs the event loop until the menu is the active popup.
        m->popup(ventana->mapToGlobal(QPoint(10, 10)));
        QTRY_COMPARE(QApplication::activePopupWidget(), m);
        m->setActiveAction(De(accion.toLatin1().constData()));
        // Asked while the menu is still open, because the key closes it and the highlighted item
        // is then gone. It also separates a wrong choice of page from a fault in handling the key.
        QCOMPARE(PaginaParaF1(), QUrl(kRaiz + pagina));
        // The key goes to the menu and not to the window, as an open popup is what receives the
        // keyboard.
        QTest::keyClick(m, Qt::Key_F1);
        QVERIFY(Manual());
        QCOMPARE(Fuente(), QUrl(kRaiz + pagina));
        QVERIFY(!QApplication::activePopupWidget());
        // Matching addresses do not prove that there is anything behind them; this looks the page
        // and its anchor up in the resources.
        QVERIFY(Existe(Fuente()));
    }

    // A menu open with nothing highlighted is no item: the start page.
    void F1ConMenuSinOrdenSenalada()
    {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        auto* m = De<QMenu>("ResolverMenu");
        m->popup(ventana->mapToGlobal(QPoint(10, 10)));
        QTRY_COMPARE(QApplication::activePopupWidget(), m);
        // Clears whatever highlight the popup may have started with, so the case does not depend
        // on where the pointer is.
        m->setActiveAction(nullptr);
        QCOMPARE(PaginaParaF1(), QUrl(kRaiz + QStringLiteral("index.html")));
        m->close();
    }

    // Every analysis has its page, named after its action, and its text.
    void CadaAnalisisTienePaginaYQueEsEsto()
    {
        QList<QAction*> acciones = De<QMenu>("ResolverMenu")->actions() + De<QMenu>("AnalisisMenu")->actions();
        int analisis = 0;
        for (const quenfor::EntradaAnalisis& entrada : quenfor::TablaAnalisis()) {
            const QString objeto = QString::fromLatin1(entrada.objeto);
            QAction* accion = De(entrada.objeto);
            QVERIFY2(acciones.contains(accion), entrada.objeto);
            const QUrl pagina = PaginaDeAccion(objeto);
            // This is the naming rule for analyses: object name plus ".html", so Matriz1 has
            // qrc:/ayuda/Matriz1.html. Renaming an action means renaming its page.
            QCOMPARE(pagina, QUrl(kRaiz + objeto + QStringLiteral(".html")));
            QVERIFY2(Existe(pagina), entrada.objeto);
            // The page is about that analysis: its title is the menu text.
            const QString titulo = QString::fromUtf8(entrada.texto)
                                       .remove(QLatin1Char('&'))
                                       .remove(QRegularExpression(QStringLiteral("[ .]+$")));
            // The mnemonic "&" and any trailing dots or spaces are removed first, so a menu text
            // like "&Orden..." would need the heading "Orden". Both heading tags are part of the
            // search, so a longer heading does not match.
            QVERIFY2(Pagina(objeto + QStringLiteral(".html")).contains(QStringLiteral("<h1>") + titulo + "</h1>"),
                     entrada.objeto);
            QVERIFY2(!accion->whatsThis().isEmpty(), entrada.objeto);
            ++analisis;
        }
        QCOMPARE(analisis, int(quenfor::TablaAnalisis().size()));
    }

    // Every item of every menu, the recent files included once they show,
    // says what it is and has a page that exists.
    void CadaOrdenDeLosMenusSeExplica()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("reciente.pcm"));
        // A two-state problem: the size, then one line per row with tab-separated probabilities,
        // written as decimals or fractions.
        AbrirComo(ruta, QByteArray("2\r\n0.5\t0.5\r\n1/4\t3/4\r\n"));
        QMenu* archivo = De<QMenu>("FileMenu");
        // Showing the menu emits aboutToShow, so entries added at that moment are present when the
        // actions are collected below.
        archivo->popup(QPoint(0, 0));
        QTRY_VERIFY(archivo->isVisible());
        archivo->close();

        // Without this check the loop could pass without having covered a recent file at all.
        QVERIFY(ventana->findChild<QAction*>(QStringLiteral("ArchivoReciente1")));
        const QList<QAction*> acciones = AccionesDeMenus(*ventana->menuBar());
        QVERIFY(acciones.size() > 25);
        for (QAction* accion : acciones) {
            const QByteArray nombre = accion->objectName().toLatin1();
            QVERIFY2(!nombre.isEmpty(), qPrintable(accion->text()));
            QVERIFY2(!accion->whatsThis().isEmpty(), nombre.constData());
            // The object name is the key to both the text and the page, so an action's text must
            // be the one looked up under its name.
            QCOMPARE(accion->whatsThis(), QueEsEsto(accion->objectName()));
            QVERIFY2(Existe(PaginaDeAccion(accion->objectName())), nombre.constData());
        }
        QCOMPARE(QueEsEsto(QStringLiteral("NoExiste")), QString());
        // An unknown name has no text, but its page falls back to the start page instead of an
        // empty address.
        QCOMPARE(PaginaDeAccion(QStringLiteral("NoExiste")), QUrl(kRaiz + QStringLiteral("index.html")));
    }

    // Shift+F1 on a highlighted item of an open menu shows that item's text.
    void MayusF1ExplicaLaOrdenSenalada()
    {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        auto* m = De<QMenu>("AnalisisMenu");
        m->popup(ventana->mapToGlobal(QPoint(10, 10)));
        QTRY_COMPARE(QApplication::activePopupWidget(), m);
        m->setActiveAction(De("Estructuradelacadena1"));
        QTest::keyClick(m, Qt::Key_F1, Qt::ShiftModifier);
        QWidget* texto = nullptr;
        // QWhatsThat is a private class of Qt with no public header, so its window is recognised
        // by class name among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QWhatsThat")
                texto = w;
        QVERIFY(texto);
        // Shift+F1 must not be taken for plain F1, which would open the manual.
        QVERIFY(!Manual());
        // The text and the mode belong to the whole application, not to this window, and would
        // carry over into the next test.
        QWhatsThis::hideText();
        QWhatsThis::leaveWhatsThisMode();
        m->close();
    }

    // The toolbar's buttons explain themselves too, and F1 over one opens
    // the page of its command.
    void LosBotonesDeLaBarraSeExplican()
    {
        auto* barra = De<QToolBar>("ToolBar1");
        int botones = 0;
        for (QAction* accion : barra->actions()) {
            if (accion->isSeparator())
                continue;
            const QByteArray nombre = accion->objectName().toLatin1();
            QVERIFY2(!accion->whatsThis().isEmpty(), nombre.constData());
            auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion));
            QVERIFY2(boton, nombre.constData());
            const QUrl pagina = PaginaDeWidget(boton);
            // The start page is the fallback and it exists, so Existe alone would accept a button
            // with no page; the page must also differ from the start page.
            QVERIFY2(pagina != PaginaInicioManual() && Existe(pagina), nombre.constData());
            ++botones;
        }
        // Fixes the number of buttons, separators left out; adding or removing one means changing
        // this figure.
        QCOMPARE(botones, 8);
        QCOMPARE(PaginaDeWidget(De<QToolButton>("TBEstados")), QUrl(kRaiz + QStringLiteral("Cadena.html#estados")));
        QCOMPARE(PaginaDeWidget(Matriz()), PaginaInicioManual());
        QCOMPARE(PaginaDeWidget(nullptr), PaginaInicioManual());
    }

    void QueEsEstoEntraEnSuModo()
    {
        ventana->show();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        De("QueEsEstoItem")->trigger();
        QVERIFY(QWhatsThis::inWhatsThisMode());
        QWhatsThis::leaveWhatsThisMode();
    }

    // Every link of every page lands on a page of the manual and, with a
    // fragment, on one of its anchors; every page is in the contents list.
    void LosEnlacesLlevanAPaginasYAnclasQueExisten_data()
    {
        QTest::addColumn<QString>("archivo");
        const QStringList paginas = Paginas();
        // A floor on the page count, so that missing resources fail here instead of leaving few or
        // no rows to run.
        QVERIFY(paginas.size() >= 17);
        for (const QString& p : paginas)
            QTest::newRow(qPrintable(p)) << p;
    }
    void LosEnlacesLlevanAPaginasYAnclasQueExisten()
    {
        QFETCH(QString, archivo);
        const QString html = Pagina(archivo);
        QVERIFY(html.contains(QStringLiteral("<h1>")));
        static const QRegularExpression enlace(QStringLiteral("href=\"([^\"]*)\""));
        const QUrl base(kRaiz + archivo);
        int enlaces = 0;
        for (auto m = enlace.globalMatch(html); m.hasNext();) {
            const QString destino = m.next().captured(1);
            // Links are resolved as a browser would: in Cadena.html, "#estados" becomes
            // qrc:/ayuda/Cadena.html#estados, while "Glosario.html" replaces the file name. A link
            // to another scheme fails, since Existe accepts only qrc.
            QVERIFY2(Existe(base.resolved(QUrl(destino))), qPrintable(archivo + " → " + destino));
            ++enlaces;
        }
        QVERIFY(enlaces > 0);
        const QSet<QString> anclas = Anclas(html);
        // Two anchors with the same name would give a set of 1 against a count of 2, so equality
        // means that names are unique within the page.
        QCOMPARE(anclas.size(), int(html.count(QStringLiteral("<a name="))));
    }

    void ElIndiceLlevaACadaPagina()
    {
        VentanaManual manual(ventana.get());
        auto* indice = manual.findChild<QListWidget*>(QStringLiteral("ManualIndice"));
        QVERIFY(indice);
        QSet<QString> listadas;
        for (int k = 0; k < indice->count(); ++k) {
            const QUrl url = indice->item(k)->data(Qt::UserRole).toUrl();
            QVERIFY2(Existe(url), qPrintable(url.toString()));
            // fileName() drops the directory and the fragment, leaving names comparable with those
            // from Paginas.
            listadas.insert(url.fileName());
        }
        const QStringList paginas = Paginas();
        // Set equality works both ways: no page is left out of the list and no entry points
        // outside the pages.
        QCOMPARE(listadas, QSet<QString>(paginas.begin(), paginas.end()));
        QCOMPARE(indice->item(0)->data(Qt::UserRole).toUrl(), QUrl(kRaiz + QStringLiteral("index.html")));
    }

    // Atrás, Adelante e Inicio over the browser's history; a click in the
    // contents list opens its page.
    void NavegaAtrasAdelanteEInicio()
    {
        VentanaManual manual(ventana.get());
        auto* atras = manual.findChild<QToolButton*>(QStringLiteral("ManualAtras"));
        auto* adelante = manual.findChild<QToolButton*>(QStringLiteral("ManualAdelante"));
        auto* inicio = manual.findChild<QToolButton*>(QStringLiteral("ManualInicio"));
        auto* indice = manual.findChild<QListWidget*>(QStringLiteral("ManualIndice"));
        QTextBrowser& navegador = manual.Navegador();
        QCOMPARE(navegador.objectName(), QStringLiteral("Manual"));
        manual.Abrir(PaginaInicioManual());
        QVERIFY(!atras->isEnabled());
        QVERIFY(!adelante->isEnabled());

        const QUrl glosario(kRaiz + QStringLiteral("Glosario.html"));
        // Emits the signal directly instead of simulating a mouse click. It relies on the glossary
        // being the last entry in the list.
        emit indice->itemClicked(indice->item(indice->count() - 1));
        QCOMPARE(navegador.source(), glosario);
        // Read as UTF-8, as the pages say.
        QVERIFY(navegador.toPlainText().contains(QStringLiteral("N = (I − Q)")));
        QVERIFY(navegador.toPlainText().contains(QStringLiteral("promedio de Cesàro")));
        QVERIFY(atras->isEnabled());
        atras->click();
        QCOMPARE(navegador.source(), PaginaInicioManual());
        // Going back must also move the mark in the list; row 0 is the start page.
        QCOMPARE(indice->currentRow(), 0);
        QVERIFY(adelante->isEnabled());
        adelante->click();
        QCOMPARE(navegador.source(), glosario);
        // A link followed inside a page marks its page in the list.
        navegador.setSource(QUrl(kRaiz + QStringLiteral("Matriz1.html")));
        QCOMPARE(indice->currentItem()->data(Qt::UserRole).toUrl(), navegador.source());
        navegador.setSource(QUrl(kRaiz + QStringLiteral("Figuras.html#VerPasoN")));
        // The list marks by page, so the fragment #VerPasoN does not prevent Figuras.html from
        // being found.
        QCOMPARE(indice->currentItem()->text(), QStringLiteral("Dibujos (menú Ver)"));
        inicio->click();
        QCOMPARE(navegador.source(), PaginaInicioManual());
    }

    // The reports the pages quote are, byte for byte, what the analyses
    // write for that example today.
    void LosInformesCitadosSonLosDelPrograma()
    {
        // The title holds the command that produced the report. Captures 1 and 2 are the optional
        // flags, in that order, 3 the problem file, 4 the analysis with its values, and 5 the
        // quoted text. The lazy match stops at the first closing tag, and the dot option lets it
        // span lines.
        static const QRegularExpression cita(
            QStringLiteral(
                "<pre title=\"quenfor-cli --separator \\. (--exact )?(--working )?(\\S+\\.pcm) ([^\"]*)\">(.*?)</pre>"),
            QRegularExpression::DotMatchesEverythingOption);
        int citas = 0;
        QSet<QString> paginasConCita;
        for (const QString& archivo : Paginas()) {
            const QString html = Pagina(archivo);
            for (auto m = cita.globalMatch(html); m.hasNext();) {
                const QRegularExpressionMatch c = m.next();
                quenfor::Hoja hoja;
                quenfor::LeerProblema(std::string(QUENFOR_EXAMPLES "/") + c.captured(3).toStdString(), hoja);
                // The first word is the analysis's object name and the rest are its values:
                // "Matriz1 3" would run Matriz1 with the single value "3".
                QStringList orden = c.captured(4).split(QLatin1Char(' '));
                std::vector<std::string> valores;
                for (const QString& v : orden.mid(1))
                    valores.push_back(v.toStdString());
                // The decimal separator matches the "--separator ." that the pattern demands in
                // each title.
                quenfor::Analisis a('.');
                a.setExacto(!c.captured(1).isEmpty());
                a.setPlanteamiento(!c.captured(2).isEmpty());
                const quenfor::Salida salida = quenfor::Analizar(a, orden.first().toStdString(), hoja, valores);
                QCOMPARE(int(salida.estado), int(quenfor::Salida::Estado::Hecho));
                QStringList lineas;
                for (const std::string& l : salida.lineas)
                    lineas << QString::fromStdString(l);
                QString citado = c.captured(5);
                // The ampersand is undone last: a literal "&lt;" is written "&amp;lt;" in the
                // page, and replacing "&amp;" first would turn it into "&lt;" and then wrongly
                // into "<".
                citado.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                    .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                    .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                // Lines are joined without a final newline, so the quote must begin right after
                // the opening tag and end right before the closing one.
                QCOMPARE(citado, lineas.join(QLatin1Char('\n')));
                ++citas;
                paginasConCita.insert(archivo);
            }
        }
        // A worked example on every analysis's page.
        for (const quenfor::EntradaAnalisis& entrada : quenfor::TablaAnalisis())
            QVERIFY2(paginasConCita.contains(QString::fromLatin1(entrada.objeto) + QStringLiteral(".html")),
                     entrada.objeto);
        QVERIFY(citas >= int(quenfor::TablaAnalisis().size()));
    }
};

// Supplies a main with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ManualVentanaTest)
#include "ManualVentanaTest.moc"

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

// The manual: Spanish pages compiled in as :/ayuda/*.html, a window that
// shows them, F1 at the page of the highlighted menu item, and the
// "¿Qué es esto?" texts of the menu items.

#include <QDialog>
#include <QObject>
#include <QString>
#include <QUrl>

class QAction;
class QMainWindow;
class QMenu;
class QTextBrowser;

// The start page, qrc:/ayuda/index.html.
QUrl PaginaInicioManual();
// The page that explains the action named `objeto` (an analysis's page is
// its objectName plus .html); the start page for one the manual does not know.
QUrl PaginaDeAccion(const QString& objeto);
// The page of what `widget` shows under the user's attention: the item
// highlighted in a menu, a toolbar button's command; else the start page.
QUrl PaginaDeWidget(const QWidget* widget);
// What F1 opens now: the page of the item highlighted in an open menu, else
// of the toolbar button under the mouse, else the start page.
QUrl PaginaParaF1();
// The one- or two-sentence "¿Qué es esto?" text of the action named `objeto`;
// empty for one the manual does not know.
QString QueEsEsto(const QString& objeto);
// Gives every item of the window's menus and toolbar buttons its
// "¿Qué es esto?" text, menu items added later (the recent files) included.
void PonerQueEsEsto(QMainWindow& ventana);

class VentanaManual : public QDialog {
    Q_OBJECT
public:
    explicit VentanaManual(QWidget* padre);
    // Shows the window, not modal, at `pagina`.
    void Abrir(const QUrl& pagina);
    QTextBrowser& Navegador() const { return *navegador_; }

private:
    QTextBrowser* navegador_;
};

// The "Ayuda" menu's manual: its item (F1) and "¿Qué es esto?" (Shift+F1),
// both put before `antesDe`, and the window, made the first time it opens.
class AyudaPrograma : public QObject {
    Q_OBJECT
public:
    AyudaPrograma(QMainWindow& ventana, QMenu& menuAyuda, QAction* antesDe);
    void AbrirManual();
    VentanaManual* Ventana() const { return ventana_; }

private:
    QMainWindow& principal_;
    VentanaManual* ventana_ = nullptr;
};

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

// The About box: product, version, authorship, licence, and four link labels
// that open a web page or a new mail message at the press of any mouse
// button. It is created once and shown modally again and again; nothing in
// it changes between showings.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // Opens an address in the desktop's browser or mail program; false when
    // nothing could open it.
    using AbridorUrl = std::function<bool(const QUrl&)>;
    // A message box with an error icon and a single OK button.
    using AvisoError = std::function<void(QWidget* padre, const QString& titulo, const QString& texto)>;

    // Empty functions stand for the desktop's services and a real message box.
    explicit TAboutBox(QWidget* parent = nullptr, AbridorUrl abrir = {}, AvisoError avisar = {});
    ~TAboutBox() override;

    static const QString DireccionCorreo;
    static const QUrl WebAutor;
    static const QUrl WebUniversidad;
    static const QUrl WebLicencia;

    // The mail action: a new message with no recipient and no subject whose
    // body is the author's address and "Tolvina 2007", each line ended by CR LF.
    static QUrl MensajeSendMail1();

    void Label1MouseDown();
    void Label2MouseDown();
    void Label7MouseDown();
    void Label9MouseDown();

    QWidget* Panel1 = nullptr;
    QWidget* Shape1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AbrirPagina(const QUrl& direccion);
    // The pointing hand is set for the whole application, as a link asks;
    // only the box's background takes it back.
    void CursorMano(bool mano);

    AbridorUrl abrir_;
    AvisoError avisar_;
    bool mano_ = false;
};

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "AboutU.h"

#include "gui/Escala.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <qdrawutil.h>

#include <cmath>

// Builds and runs the fixed-size About dialog. The constructor places each child at coordinates
// passed through Escalar and puts one event filter on the background and the four links. That
// filter turns moves into CursorMano calls and presses into the link handlers, which go out
// through abrir_; a failed mail also goes through avisar_. mano_ records whether this box has put
// its hand on the application's cursor stack, so hiding and destroying the box both go through
// CursorMano. These texts and addresses are static objects that the constructor reads, so no box
// may be built during the static initialisation of another source file.
const QString TAboutBox::DireccionCorreo = QStringLiteral("quenfor@example.org");
const QUrl TAboutBox::WebAutor(QStringLiteral("https://example.org/"));
const QUrl TAboutBox::WebUniversidad(QStringLiteral("https://www.uni.example.org/"));
const QUrl TAboutBox::WebLicencia(QStringLiteral("https://www.example.org/quenfor/licencia"));

namespace {

// A white panel with a lowered outer and a raised inner bevel.
class PanelBiselado : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The second bevel is drawn one pixel further in, so the two frames together take a two-pixel
    // border. Children must stay out of that border or they hide it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        qDrawShadePanel(&p, rect(), palette(), true, 1);
        qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

// The program's icon: data/quenfor.svg where Qt can read SVG, otherwise
// the same drawing made here.
QPixmap IconoPrograma(int lado)
{
    // The size is set before reading so that the SVG is rendered at the wanted size and not
    // stretched afterwards. A null image, whatever the cause, leads to the drawing below.
    QImageReader lector(QStringLiteral(":/quenfor/quenfor.svg"));
    lector.setScaledSize(QSize(lado, lado));
    const QImage leida = lector.read();
    if (!leida.isNull())
        return QPixmap::fromImage(leida);

    QPixmap icono(lado, lado);
    // A new pixmap has undefined contents, and the corners outside the rounded square are never
    // painted.
    icono.fill(Qt::transparent);
    QPainter p(&icono);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in a 64 × 64 square. With lado = 40 the factor is 0.625, so the
    // 60-unit background comes out 37.5 pixels wide.
    p.scale(lado / 64.0, lado / 64.0);
    const QColor fondo(0x1f, 0x4e, 0x79);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    const QPointF estados[] = {{32, 19}, {18, 45}, {46, 45}};
    p.setPen(QPen(QColor(0x9d, 0xc3, 0xe6), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(estados[0], estados[1]);
    p.drawLine(estados[0], estados[2]);
    p.drawLine(estados[1], estados[2]);
    // The circles come after the lines because their white fill has to cover the line ends that
    // meet at each centre.
    p.setPen(QPen(fondo, 2));
    p.setBrush(Qt::white);
    for (const QPointF& e : estados)
        p.drawEllipse(e, 8, 8);
    return icono;
}

// The licence's badge, 129 × 40 at design scale.
QPixmap InsigniaLicencia()
{
    const QSize tamano(Escalar(129), Escalar(40));
    QPixmap insignia(tamano);
    insignia.fill(Qt::transparent);
    QPainter p(&insignia);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the outline on pixels. The split between grey and green lies at
    // 58 % of the width: 74.82 for a width of 129.
    const QRectF todo(0.5, 0.5, tamano.width() - 1, tamano.height() - 1);
    const qreal radio = Escalar(6);
    const qreal corte = tamano.width() * 0.58;
    QPainterPath forma;
    forma.addRoundedRect(todo, radio, radio);
    // The clip gives both plain rectangles the badge's rounded outer corners while their common
    // edge stays straight. It is lifted again before the text is drawn.
    p.setClipPath(forma);
    p.fillRect(QRectF(0, 0, corte, tamano.height()), QColor(0x55, 0x55, 0x55));
    p.fillRect(QRectF(corte, 0, tamano.width() - corte, tamano.height()), QColor(0x2e, 0x7d, 0x32));
    p.setClipping(false);
    QFont letra(QStringLiteral("Tahoma"));
    // Two fifths of the height in whole numbers, so 40 gives 16. The floor of 8 takes effect for
    // heights under 20.
    letra.setPixelSize(std::max(8, tamano.height() * 2 / 5));
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, corte, tamano.height()), Qt::AlignCenter, QStringLiteral("licencia"));
    p.drawText(QRectF(corte, 0, tamano.width() - corte, tamano.height()), Qt::AlignCenter, QStringLiteral("MIT"));
    return insignia;
}

// Makes one label at a position in design units. Its size is not given but comes from the text, so
// a longer text grows to the right and may run into a neighbour on the same row.
QLabel* Rotulo(QWidget* padre, const char* nombre, const QString& texto, int x, int y, const QFont& fuente,
               const QColor& color = QColor())
{
    auto* rotulo = new QLabel(texto, padre);
    rotulo->setObjectName(QString::fromLatin1(nombre));
    rotulo->setFont(fuente);
    // The default colour is an invalid QColor, which leaves the label with the palette it
    // inherits.
    if (color.isValid()) {
        QPalette paleta = rotulo->palette();
        paleta.setColor(QPalette::WindowText, color);
        rotulo->setPalette(paleta);
    }
    rotulo->move(Escalar(x), Escalar(y));
    // Has to follow setFont, since the size is computed from the font in use.
    rotulo->adjustSize();
    return rotulo;
}

void ErrorReal(QWidget* padre, const QString& titulo, const QString& texto)
{
    QMessageBox caja(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, padre);
    caja.exec();
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent, AbridorUrl abrir, AvisoError avisar)
    : QDialog(parent), abrir_(std::move(abrir)), avisar_(std::move(avisar))
{
    // Both functions are filled in here when empty, because the handlers call them without a check
    // and calling an empty std::function throws.
    if (!abrir_)
        abrir_ = [](const QUrl& direccion) { return QDesktopServices::openUrl(direccion); };
    if (!avisar_)
        avisar_ = ErrorReal;

    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Acerca de ..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Fixed before the panel takes rect() below. There is no layout, so the children's geometry is
    // computed once, from this size.
    setFixedSize(Escalar(597), Escalar(351));

    Panel1 = new PanelBiselado(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Shape1 = new QWidget(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The two pixels left on each side keep the bevels of Panel1 visible. Shape1 is the panel's
    // first child, so the labels created later lie above it.
    Shape1->setGeometry(Panel1->rect().adjusted(2, 2, -2, -2));
    // A plain child widget does not paint its own background; without this the white palette would
    // have no effect.
    Shape1->setAutoFillBackground(true);
    QPalette blanco = Shape1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(blanco);

    const QFont tahoma(QStringLiteral("Tahoma"), 9);
    QFont enlace = tahoma;
    enlace.setUnderline(true);
    QFont titulo(QStringLiteral("Tahoma"), 14);
    titulo.setBold(true);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(Escalar(30), Escalar(10), Escalar(40), Escalar(40));
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(IconoPrograma(Escalar(40)));

    ProductName = Rotulo(Panel1, "ProductName", QStringLiteral("Quenfor"), 82, 12, titulo, QColor(0x80, 0x00, 0x00));
    Label4 = Rotulo(Panel1, "Label4", QStringLiteral("Versión"), 249, 18, tahoma);
    Version = Rotulo(Panel1, "Version", QStringLiteral("2007"), 321, 18, tahoma);
    // "VV. AA." is the Spanish for "various authors": the program is its
    // developers' common work.
    Comments = Rotulo(Panel1, "Comments", QStringLiteral("Autor: VV. AA."), 82, 46, tahoma);
    Label2 = Rotulo(Panel1, "Label2", DireccionCorreo, 199, 44, enlace, Qt::blue);
    Label3 = Rotulo(Panel1, "Label3", QStringLiteral("Centro de Investigación de Ejemplo"), 82, 64, tahoma);
    // Only the host is shown, without scheme or path; the press opens the full WebAutor.
    Label1 = Rotulo(Panel1, "Label1", WebAutor.host(), 486, 64, enlace, Qt::blue);
    Label5 = Rotulo(Panel1, "Label5", QStringLiteral("Universidad de Ejemplo"), 82, 82, tahoma);
    Label9 = Rotulo(Panel1, "Label9", WebUniversidad.host(), 323, 82, enlace, Qt::blue);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Escalar(197), Escalar(142), Escalar(167), Escalar(56));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(InsigniaLicencia());
    Label7 = Rotulo(Panel1, "Label7", QStringLiteral("Licencia MIT"), 197, 204, enlace, Qt::blue);

    BitBtn1 =
        new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok"), style()->standardIcon(QStyle::SP_DialogOkButton)),
                        QStringLiteral("Aceptar"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(Escalar(249), Escalar(297), Escalar(92), Escalar(31));
    // As the default button it also answers Enter, which closes the box through accept.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Moves reach the background and the links only: the plain labels and
    // pictures swallow them, so the cursor stays as it was over those.
    for (QWidget* w : {Panel1, Shape1, static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label9)}) {
        // Without tracking, Qt sends moves only while a button is held, and the hand would not
        // appear on hovering.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    BitBtn1->setFocus();
}

// The override cursor belongs to the application and would outlive the box.
TAboutBox::~TAboutBox() { CursorMano(false); }

QUrl TAboutBox::MensajeSendMail1()
{
    const QString cuerpo = DireccionCorreo + QStringLiteral("\r\n") + QStringLiteral("Tolvina 2007\r\n");
    QUrl mensaje(QStringLiteral("mailto:"));
    // The body is encoded before it enters the query, so a space becomes %20 and each CR LF
    // becomes %0D%0A. The result is pure ASCII, which is why fromLatin1 is enough.
    mensaje.setQuery(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(cuerpo)));
    return mensaje;
}

void TAboutBox::AbrirPagina(const QUrl& direccion)
{
    // A page that does not open is not reported.
    abrir_(direccion);
}

void TAboutBox::Label1MouseDown() { AbrirPagina(WebAutor); }
void TAboutBox::Label9MouseDown() { AbrirPagina(WebUniversidad); }
void TAboutBox::Label7MouseDown() { AbrirPagina(WebLicencia); }

void TAboutBox::Label2MouseDown()
{
    // Unlike the pages, a mail that cannot be opened is reported. The message gets no parent
    // widget.
    if (!abrir_(MensajeSendMail1()))
        avisar_(nullptr, QStringLiteral("Error"), QStringLiteral("Error sending mail"));
}

// Sees events before the watched widgets do. The type alone decides, not the button, so a right
// press opens a link too.
bool TAboutBox::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool enlace = objeto == Label1 || objeto == Label2 || objeto == Label7 || objeto == Label9;
    switch (evento->type()) {
    case QEvent::MouseMove:
        CursorMano(enlace);
        // Moves over a link are consumed. Passed on, one could travel up to Panel1, whose own turn
        // in this filter would take the hand back.
        return enlace;
    // A quick second press arrives as a double click; it is a press all the same.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press on the background goes on to the base class and opens nothing.
        if (!enlace)
            break;
        if (objeto == Label1)
            Label1MouseDown();
        else if (objeto == Label2)
            Label2MouseDown();
        else if (objeto == Label7)
            Label7MouseDown();
        else
            Label9MouseDown();
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The guard ensures
// that: ten moves over a link push one hand, and the first move over the background pops it.
void TAboutBox::CursorMano(bool mano)
{
    if (mano == mano_)
        return;
    if (mano)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    mano_ = mano;
}

void TAboutBox::keyPressEvent(QKeyEvent* evento)
{
    // There is no cancel button, so Escape does nothing.
    if (evento->matches(QKeySequence::Cancel)) {
        // QDialog's own handler would reject the box on this key, so the method returns before
        // reaching it. Other keys, Enter among them, still go there.
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TAboutBox::setVisible(bool visible)
{
    // Centres the box only when it goes from hidden to shown, so a repeated call does not undo a
    // move by the user.
    if (visible && !isVisible()) {
        const QScreen* pantalla = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (pantalla) {
            QRect marco(QPoint(), size());
            // Uses the whole screen, task bars included. A 597 × 351 box on a 1920 × 1080 screen
            // at the origin gets its top left corner at (661, 364).
            marco.moveCenter(pantalla->geometry().center());
            move(marco.topLeft());
        }
    }
    // A hand left by a link would otherwise stay over the whole program.
    if (!visible)
        CursorMano(false);
    QDialog::setVisible(visible);
}

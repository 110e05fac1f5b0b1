// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "graficos/Figura.h"

#include "base/Errors.h"
#include "base/SafeFile.h"
#include "graficos/Png.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace quenfor {

void DibujarAjustada(const Figura& figura, QPainter& painter, const QRectF& destino)
{
    const QSizeF natural = figura.TamanoNatural();
    if (natural.isEmpty() || destino.isEmpty())
        return;
    const double escala = std::min(destino.width() / natural.width(), destino.height() / natural.height());
    painter.save();
    painter.translate(destino.center().x() - natural.width() * escala / 2,
                      destino.center().y() - natural.height() * escala / 2);
    painter.scale(escala, escala);
    figura.Dibujar(painter);
    painter.restore();
}

std::string BytesSvg(const Figura& figura, const QString& titulo)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSizeF natural = figura.TamanoNatural();
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(titulo);
    // One user unit per point, so a browser shows the picture at its size.
    svg.setResolution(72);
    svg.setSize(natural.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), natural));
    {
        QPainter painter(&svg);
        figura.Dibujar(painter);
    }
    return buffer.data().toStdString();
}

namespace {

// The moment SOURCE_DATE_EPOCH names, as a PDF date, or "" when it is unset
// or not a count of seconds.
std::string FechaDeLaFuente()
{
    const char* texto = std::getenv("SOURCE_DATE_EPOCH");
    if (!texto || !*texto)
        return {};
    char* fin = nullptr;
    errno = 0;
    const long long segundos = std::strtoll(texto, &fin, 10);
    if (*fin || errno || segundos < 0 || segundos > 253402300799LL) // up to the year 9999
        return {};
    const std::time_t momento = static_cast<std::time_t>(segundos);
    std::tm utc{};
    char fecha[32];
    if (!gmtime_r(&momento, &utc) || std::strftime(fecha, sizeof fecha, "(D:%Y%m%d%H%M%SZ)", &utc) == 0)
        return {};
    return fecha;
}

// Qt writes the moment of writing as the document's creation date, the only
// thing that would make two PDFs of the same picture differ. It becomes the
// moment of SOURCE_DATE_EPOCH, or goes; spaces keep every later byte where
// the file's cross-reference table says it is.
void SinFechaDeCreacion(std::string& pdf)
{
    const std::string clave = "/CreationDate ";
    const std::size_t info = pdf.find(clave);
    const std::size_t finInfo = pdf.find("endobj");
    if (info == std::string::npos || info > finInfo)
        return;
    const std::size_t cierre = pdf.find(')', info);
    if (cierre == std::string::npos || cierre > finInfo)
        return;
    const std::size_t largo = cierre + 1 - info;
    std::string nueva = FechaDeLaFuente();
    nueva = nueva.empty() || clave.size() + nueva.size() > largo ? std::string() : clave + nueva;
    nueva.resize(largo, ' ');
    pdf.replace(info, largo, nueva);
}

} // namespace

std::string BytesPdf(const Figura& figura, const QString& titulo)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSizeF natural = figura.TamanoNatural();
    QPdfWriter pdf(&buffer);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Quenfor"));
    pdf.setPageLayout(QPageLayout(QPageSize(natural, QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // One device unit per point, as the picture is drawn: at another
    // resolution the letters, whose points the device turns into its own
    // units, would be scaled twice.
    pdf.setResolution(72);
    {
        QPainter painter(&pdf);
        figura.Dibujar(painter);
    }
    std::string bytes = buffer.data().toStdString();
    SinFechaDeCreacion(bytes);
    return bytes;
}

QImage ImagenDe(const Figura& figura, double escala)
{
    const QSizeF natural = figura.TamanoNatural();
    QImage imagen((natural * escala).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(escala, escala);
    figura.Dibujar(painter);
    return imagen;
}

std::string BytesPng(const Figura& figura, double escala)
{
    const QSizeF natural = figura.TamanoNatural();
    const double pixeles = natural.width() * natural.height() * escala * escala;
    if (pixeles > kPixelesPng)
        escala *= std::sqrt(kPixelesPng / pixeles);
    return CodificarPng(ImagenDe(figura, escala));
}

namespace {

// A picture drawn fitted into a page of a given size, which is its own.
class EnPagina : public Figura {
public:
    EnPagina(const Figura& figura, const QSizeF& pagina) : figura_(figura), pagina_(pagina) {}
    QSizeF TamanoNatural() const override { return pagina_; }
    void Dibujar(QPainter& painter) const override
    {
        DibujarAjustada(figura_, painter, QRectF(QPointF(0, 0), pagina_));
    }

private:
    const Figura& figura_;
    QSizeF pagina_;
};

} // namespace

std::string BytesSegunNombre(const Figura& dibujo, const QString& nombre, const QString& titulo, const QSizeF& pagina)
{
    const EnPagina enPagina(dibujo, pagina);
    const Figura& figura = pagina.isEmpty() ? dibujo : enPagina;
    const QString fin = nombre.contains(QLatin1Char('.')) ? nombre.section(QLatin1Char('.'), -1).toLower() : QString();
    std::string bytes;
    if (fin == QLatin1String("svg"))
        bytes = BytesSvg(figura, titulo);
    else if (fin == QLatin1String("png"))
        bytes = BytesPng(figura);
    else if (fin == QLatin1String("pdf"))
        bytes = BytesPdf(figura, titulo);
    if (bytes.empty())
        throw EEntradaNoValida("El nombre del archivo debe acabar en .svg, .png o .pdf");
    return bytes;
}

void GuardarFigura(const Figura& figura, const QString& nombre, const QString& titulo)
{
    GrabarArchivo(QFile::encodeName(nombre).toStdString(), BytesSegunNombre(figura, nombre, titulo));
}

void ImprimirFigura(const Figura& figura, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("No se pudo imprimir: la impresora no aceptó el trabajo");
    // The painter's origin is the printable area's top-left corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    DibujarAjustada(figura, painter, QRectF(0, 0, area.width(), area.height()));
    if (!painter.end())
        throw Error("No se pudo imprimir: la impresora no terminó el trabajo");
}

void CopiarFigura(const Figura& figura)
{
    if (QClipboard* portapapeles = QGuiApplication::clipboard())
        portapapeles->setImage(ImagenDe(figura));
}

} // namespace quenfor

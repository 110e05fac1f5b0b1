// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#include "ArchivosRecientes.h"

#include "Ajustes.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// Keeps the recent files in the settings and in a menu, and opens problems dropped on a window.
// The stored list is the only copy: it is read again for every change and every rebuild of the
// menu, and the object itself holds just the menu's actions. Anadir therefore writes first and
// calls Mostrar afterwards. Drops take a separate path, through an event filter that hands the
// file's name to its own abrir_.
const QString kClave = QStringLiteral("archivosRecientes");

// The first local .pcm file among the dropped ones, or an empty text.
QString ProblemaSoltado(const QMimeData* datos)
{
    if (!datos || !datos->hasUrls())
        return {};
    // Only the name is tested, not whether the file exists. Dropping notas.txt, A.PCM and b.pcm
    // together yields A.PCM.
    for (const QUrl& url : datos->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".pcm"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

} // namespace

ArchivosRecientes::ArchivosRecientes(QMenu& menu, QAction* antesDe, std::function<void(const QString&)> abrir,
                                     QObject* parent)
    : QObject(parent), menu_(menu), antesDe_(antesDe), abrir_(std::move(abrir))
{
    Mostrar();
}

QStringList ArchivosRecientes::Lista() const
{
    // The settings file may hold any list (written by hand, by another
    // program, damaged): only its first names are taken, so that a long one
    // costs no more than reading it once.
    const QStringList guardada = Ajustes().value(kClave).toStringList();
    QStringList lista;
    for (const QString& nombre : guardada) {
        if (lista.size() == Maximo)
            break;
        // Empty and repeated names are skipped without using up a place, so later names can still
        // fill the list to Maximo.
        if (!nombre.isEmpty() && !lista.contains(nombre))
            lista.append(nombre);
    }
    return lista;
}

void ArchivosRecientes::Anadir(const QString& nombre)
{
    // Kept with its full path, so it opens again from any working folder.
    const QString completo = QFileInfo(nombre).absoluteFilePath();
    // Read afresh, so names added by other windows since the last rebuild are kept. With six names
    // stored, adding the fourth again moves it to the front, while a new one pushes out the last.
    QStringList lista = Lista();
    lista.removeAll(completo);
    lista.prepend(completo);
    while (lista.size() > Maximo)
        lista.removeLast();
    QSettings ajustes = Ajustes();
    ajustes.setValue(kClave, lista);
    const QString fallo = GuardarAjustes(ajustes);
    Mostrar();
    if (!fallo.isEmpty())
        emit NoSeGuardan(fallo);
}

void ArchivosRecientes::Mostrar()
{
    // A deleted QAction leaves its menu by itself. The list is cleared at once because its
    // pointers no longer point to anything.
    qDeleteAll(acciones_);
    acciones_.clear();
    const QStringList lista = Lista();
    for (int k = 0; k < lista.size(); ++k) {
        const QString nombre = lista[k];
        QString texto = nombre;
        // A single & in a menu text marks a shortcut letter, so R&D.pcm has to be written R&&D.pcm
        // to show as it is.
        texto.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number is filled in before the name; in the other order, a %1 inside a path would be
        // replaced by the number.
        auto* accion = new QAction(QStringLiteral("&%1 %2").arg(k + 1).arg(texto), &menu_);
        accion->setObjectName(QStringLiteral("ArchivoReciente%1").arg(k + 1));
        accion->setToolTip(nombre);
        connect(accion, &QAction::triggered, this, [this, nombre] { abrir_(nombre); });
        // Each item goes directly above antesDe_, hence below those inserted before it, which
        // keeps the newest on top.
        menu_.insertAction(antesDe_, accion);
        acciones_.append(accion);
    }
    // The separator joins the list so that the next rebuild deletes it with the items.
    if (!acciones_.isEmpty())
        acciones_.append(menu_.insertSeparator(antesDe_));
}

SoltarProblema::SoltarProblema(QWidget& ventana, const QList<QWidget*>& tambien,
                               std::function<void(const QString&)> abrir)
    : QObject(&ventana), abrir_(std::move(abrir))
{
    ventana.setAcceptDrops(true);
    ventana.installEventFilter(this);
    for (QWidget* w : tambien)
        w->installEventFilter(this);
}

bool SoltarProblema::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* arrastre = static_cast<QDragMoveEvent*>(evento);
        if (ProblemaSoltado(arrastre->mimeData()).isEmpty())
            return QObject::eventFilter(objeto, evento);
        // Copy is set explicitly so that the source of the drag does not take the drop for a move
        // of its file.
        arrastre->setDropAction(Qt::CopyAction);
        arrastre->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* soltar = static_cast<QDropEvent*>(evento);
        const QString nombre = ProblemaSoltado(soltar->mimeData());
        // A drop without a .pcm file is passed on, and the widget under it handles it in its own
        // way.
        if (nombre.isEmpty())
            return QObject::eventFilter(objeto, evento);
        soltar->setDropAction(Qt::CopyAction);
        soltar->accept();
        abrir_(nombre);
        return true;
    }
    default:
        return QObject::eventFilter(objeto, evento);
    }
}

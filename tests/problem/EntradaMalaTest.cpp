// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
//
// Bad input of every kind through the core: problem files that are empty,
// binary, huge or malformed at line 1, cell texts that are huge, not UTF-8,
// hold NUL bytes or numbers beyond the double range, entries that overflow in
// powers and state texts outside 1 … m. Each ends in a clear error, and the
// user's sheet and files stay as they were wherever a failure must not touch
// them.
#include "markov/Analisis.h"
#include "base/Errors.h"
#include "markov/Estructura.h"
#include "markov/Evolucion.h"
#include "problem/Conversion.h"
#include "problem/Hoja.h"
#include "problem/ProblemFile.h"
#include "problem/Validacion.h"

#include "AyudasPrueba.h"
#include "OrdenesPrueba.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quenfor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The sheet the user had before a load: texts inside its size and one
// hidden beyond it, so that any change shows.
Hoja HojaPrevia()
{
    Hoja hoja = HojaDe({{"1/2", "1/4", "1/4"}, {"0,5", "0", "0.5"}, {"1/3", "1/3", "1/3"}});
    hoja.PonerCelda(5, 2, "oculta");
    return hoja;
}

::testing::AssertionResult MismaHoja(const Hoja& a, const Hoja& b)
{
    if (a.RowCount() != b.RowCount() || a.ColCount() != b.ColCount())
        return ::testing::AssertionFailure() << "size " << a.RowCount() << " vs " << b.RowCount();
    for (int f = 0; f < 12; ++f)
        for (int c = 0; c < 12; ++c)
            if (a.Celda(c, f) != b.Celda(c, f))
                return ::testing::AssertionFailure() << "cell (" << c << ", " << f << ")";
    return ::testing::AssertionSuccess();
}

// ---- Problem files that fail at line 1: the sheet stays untouched ----------

using EntradaMalaFichero = CarpetaTemporal;

TEST_F(EntradaMalaFichero, LineaUnoMalaDejaLaHojaIntacta)
{
    const std::string fuera = ". Debe estar entre 1 y 100";
    struct Caso {
        std::string bytes;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"", "'''' is not a valid integer value"},
        {"\r\n1\t0\r\n", "'''' is not a valid integer value"},
        {"101\r\n", "Número de estados no válido: 101" + fuera},
        {"0\r\n", "Número de estados no válido: 0" + fuera},
        {"-1\r\n1\r\n", "Número de estados no válido: -1" + fuera},
        {"2147483648\r\n", "''2147483648'' is not a valid integer value"},
        {"$7FFFFFFF\r\n", "Número de estados no válido: 2147483647" + fuera},
        {"-2147483648\r\n", "Número de estados no válido: -2147483648" + fuera},
        {"3 \r\n1\t0\t0\r\n", "''3 '' is not a valid integer value"},
        {"\t3\r\n", "''\t3'' is not a valid integer value"},
        {"x\r\n", "''x'' is not a valid integer value"},
        {std::string(1 << 20, '1') + "\r\n", "''" + std::string(60, '1') + "…'' is not a valid integer value"},
        {"3\0x\r\n"s, "''3␀x'' is not a valid integer value"},
    };
    for (const Caso& c : casos) {
        Hoja hoja = HojaPrevia();
        EXPECT_EQ(ErrorDe([&] { LeerProblemaDeBytes(c.bytes, hoja); }), c.mensaje)
            << "line 1 of " << c.bytes.size() << " bytes: " << c.bytes.substr(0, 20);
        EXPECT_TRUE(MismaHoja(hoja, HojaPrevia())) << c.bytes.substr(0, 20);

        // Through a real file as well; the file itself is only read.
        const std::string ruta = Ruta("p.pcm");
        Escribir(ruta, c.bytes);
        Hoja desdeFichero = HojaPrevia();
        EXPECT_EQ(ErrorDe([&] { LeerProblema(ruta, desdeFichero); }), c.mensaje) << c.bytes.substr(0, 20);
        EXPECT_TRUE(MismaHoja(desdeFichero, HojaPrevia())) << c.bytes.substr(0, 20);
        EXPECT_EQ(Leer(ruta), c.bytes);
    }
}

TEST_F(EntradaMalaFichero, BasuraBinariaYBytesNulosEnLaLineaUno)
{
    // Random bytes (10 MB among them) and NUL bytes before, inside and after
    // the number: a conversion or range error, never a crash, and the sheet
    // untouched. The message names line 1 as far as a C string can carry it.
    const std::string casos[] = {
        Basura(4096, 1),
        Basura(10 << 20, 2),
        "\0"s + "3\r\n1\t0\t0\r\n",
        "3\0\r\n"s,
        "1\0"s
        "2\r\n",
        std::string(1000, '\0'),
        "\xEF\xBB\xBF"
        "2\r\n0.5\t0.5\r\n1\t0\r\n", // a UTF-8 byte-order mark
    };
    for (const std::string& bytes : casos) {
        Hoja hoja = HojaPrevia();
        bool fallo = false;
        try {
            LeerProblemaDeBytes(bytes, hoja);
        } catch (const EConvertError& e) {
            fallo = true;
            const std::string m = e.what();
            EXPECT_EQ(m.substr(0, 2), "''");
            EXPECT_NE(m.find("is not a valid integer value"), std::string::npos) << m.substr(0, 40);
        } catch (const EEntradaNoValida& e) {
            fallo = true;
            EXPECT_EQ(std::string(e.what()).rfind("Número de estados no válido: ", 0), 0u);
        }
        EXPECT_TRUE(fallo) << "loaded " << bytes.size() << " bytes";
        EXPECT_TRUE(MismaHoja(hoja, HojaPrevia()));
    }
}

TEST_F(EntradaMalaFichero, FicheroAusenteOIlegibleDejaLaHoja)
{
    Hoja hoja = HojaPrevia();
    EXPECT_EQ(ErrorDe([&] { LeerProblema(Ruta("no-existe.pcm"), hoja); }), "File not found");
    EXPECT_EQ(ErrorDe([&] { LeerProblema(Ruta("falta/p.pcm"), hoja); }), "File not found");
    // A folder where a file is expected.
    EXPECT_NE(ErrorDe([&] { LeerProblema(dir_.string(), hoja); }), "(sin error)");
    EXPECT_TRUE(MismaHoja(hoja, HojaPrevia()));
}

// Only a regular file is read: a FIFO, a device or a socket is refused at
// once, without waiting for a writer or reading a stream that never ends,
// and the sheet stays as it was. A FIFO with no writer is the case that used
// to block in open() for ever; should it block again, the test fails after
// a few seconds and frees the reader by opening the other end.
TEST_F(EntradaMalaFichero, SoloArchivosNormalesSinEsperar)
{
    const std::string tuberia = Ruta("tuberia.pcm");
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0644), 0);
    const std::string socket = Ruta("socket.pcm");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    ASSERT_LT(socket.size(), sizeof direccion.sun_path);
    std::strcpy(direccion.sun_path, socket.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion), 0);
    const std::string enlace = Ruta("enlace.pcm");
    fs::create_symlink(tuberia, enlace);

    const std::string fifo = "No es un archivo, sino una tubería (FIFO): un problema solo se abre desde un archivo";
    const std::string dispositivo = "No es un archivo, sino un dispositivo: un problema solo se abre desde un archivo";
    const struct {
        std::string ruta, mensaje;
    } casos[] = {
        {tuberia, fifo},
        {enlace, fifo},
        {"/dev/zero", dispositivo},
        {"/dev/null", dispositivo},
        // Opening a socket by name fails before any check.
        {socket, "I/O error 6: nadie lee al otro lado (una tubería o un dispositivo sin lector)"},
        {dir_.string(), "I/O error 21: es una carpeta, no un archivo"},
    };
    for (const auto& c : casos) {
        auto lectura = std::async(std::launch::async, [&] {
            Hoja hoja = HojaPrevia();
            const std::string error = ErrorDe([&] { LeerProblema(c.ruta, hoja); });
            return std::make_pair(error, MismaHoja(hoja, HojaPrevia()));
        });
        if (lectura.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << c.ruta << ": the reader is still waiting";
            // Opened and closed at once: the reader's open() returns, and
            // its read() meets the end of the stream.
            close(open(tuberia.c_str(), O_WRONLY | O_NONBLOCK));
            lectura.wait();
            continue;
        }
        const auto [error, misma] = lectura.get();
        EXPECT_EQ(error, c.mensaje) << c.ruta;
        EXPECT_TRUE(misma) << c.ruta;
    }

    // A FIFO with a writer and a whole problem waiting in it is refused too:
    // the check is on what the name is, not on whether it would answer.
    const int escritor = open(tuberia.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(escritor, 0);
    ASSERT_EQ(write(escritor, "1\r\n1\r\n", 6), 6);
    Hoja hoja = HojaPrevia();
    EXPECT_EQ(ErrorDe([&] { LeerProblema(tuberia, hoja); }), fifo);
    EXPECT_TRUE(MismaHoja(hoja, HojaPrevia()));
    close(escritor);
    close(s);
}

// ---- Problem files that load: huge, with NUL bytes, beyond line n + 1 ------

TEST_F(EntradaMalaFichero, ArchivosGrandesYLineasLargasCargan)
{
    // 10 MB after the last row line are never read.
    {
        const std::string bytes = "2\r\n0.5\t0.5\r\n1\t0\r\n" + Basura(10 << 20, 3);
        Hoja hoja = HojaPrevia();
        LeerProblemaDeBytes(bytes, hoja);
        EXPECT_EQ(hoja.Estados(), 2);
        EXPECT_EQ(hoja.Celda(1, 2), "1");
        EXPECT_EQ(hoja.Celda(2, 2), "0");
        EXPECT_EQ(hoja.Celda(3, 2), "0.5"); // hidden, from the earlier sheet
    }
    // A row line of 1 MB is one cell, kept whole; converting it is an error
    // naming the text, not a crash.
    {
        const std::string largo(1 << 20, '7');
        Hoja hoja = HojaPrevia();
        LeerProblemaDeBytes("1\r\n" + largo + "\r\n", hoja);
        EXPECT_EQ(hoja.Celda(1, 1), largo);
        Matriz100 P{};
        std::string mensaje;
        EXPECT_EQ(ErrorDe([&] { ValidarMatriz(hoja, P, '.', mensaje); }),
                  "'" + largo.substr(0, 60) + "…' is not a valid floating point value");
    }
    // A row line of 1 MB of TABs: fields up to the largest sheet land in
    // hidden cells; the rest could never be shown and are not kept.
    {
        Hoja hoja;
        hoja.PonerCelda(100, 1, "antes");
        LeerProblemaDeBytes("1\r\n1\t\t" + std::string(97, 'a') + "\t" + std::string(98, '\t') + "z" +
                                std::string(1 << 20, '\t') + "x\r\n",
                            hoja);
        EXPECT_EQ(hoja.Estados(), 1);
        EXPECT_EQ(hoja.Celda(1, 1), "1");
        EXPECT_EQ(hoja.Celda(3, 1), std::string(97, 'a'));
        EXPECT_EQ(hoja.Celda(100, 1), "");
        EXPECT_EQ(hoja.Celda(101, 1), "");
        EXPECT_EQ(hoja.Celda((1 << 20) + 101, 1), "");
        EXPECT_TRUE(hoja.MatrizCompleta());
    }
}

// A line that never ends (a device, a binary file) is refused once it passes
// 4 MB, whatever lies behind it, with a message that says why; a line just
// under the limit still loads.
TEST_F(EntradaMalaFichero, LineasSinFinSeRechazan)
{
    const std::string limite = " pasa de 4 MB sin terminar";
    {
        const std::string ruta = Ruta("ceros.bin");
        Escribir(ruta, std::string(5 << 20, '\0'));
        Hoja hoja = HojaPrevia();
        EXPECT_EQ(ErrorDe([&] { LeerProblema(ruta, hoja); }),
                  "El archivo no es un problema de cadena de Markov: su línea 1" + limite);
        EXPECT_TRUE(MismaHoja(hoja, HojaPrevia()));
    }
    {
        // 50 MB of fields on one row line: the sheet keeps the new size and
        // the rows before it, as for any failure past line 1.
        const std::string ruta = Ruta("ancha.pcm");
        std::string campos;
        for (int k = 0; k < (25 << 20) / 2; ++k)
            campos += "1\t";
        Escribir(ruta, "2\r\n1\t0\r\n" + campos + "\r\n");
        Hoja hoja = HojaPrevia();
        EXPECT_EQ(ErrorDe([&] { LeerProblema(ruta, hoja); }),
                  "El archivo no es un problema de cadena de Markov: su línea 3" + limite);
        EXPECT_EQ(hoja.Estados(), 2);
        EXPECT_EQ(hoja.Celda(2, 1), "0");
    }
    {
        Hoja hoja;
        const std::string casi((4 << 20) - 2, '5');
        LeerProblemaDeBytes("1\r\n" + casi + "\r\n", hoja);
        EXPECT_EQ(hoja.Celda(1, 1), casi);
        EXPECT_NE(ErrorDe([&] { LeerProblemaDeBytes("1\r\n" + casi + "55\r\n", hoja); }), "(sin error)");
    }
}

TEST_F(EntradaMalaFichero, BytesNulosEnCeldasViajanIntactos)
{
    const std::string bytes =
        "2\r\n\0\t1\r\n"s
        "0.5\0x\t0.5\r\n"s;
    Hoja hoja;
    LeerProblemaDeBytes(bytes, hoja);
    EXPECT_EQ(hoja.Celda(1, 1), "\0"s);
    EXPECT_EQ(hoja.Celda(1, 2), "0.5\0x"s);
    EXPECT_EQ(SerializarProblema(hoja), bytes);

    Matriz100 P{};
    std::string mensaje;
    EXPECT_THROW(ValidarMatriz(hoja, P, '.', mensaje), EConvertError);
}

TEST_F(EntradaMalaFichero, TextosDeCienMilCaracteres)
{
    // 100,000 "ñ": one byte each in the file, two in the sheet, and back.
    std::string utf8;
    for (int k = 0; k < 100000; ++k)
        utf8 += "\xC3\xB1";
    Hoja hoja = HojaDe({{utf8.c_str()}});
    const std::string ruta = Ruta("largo.pcm");
    EscribirProblema(ruta, hoja);
    EXPECT_EQ(Leer(ruta), "1\r\n" + std::string(100000, '\xF1') + "\r\n");
    Hoja leida;
    LeerProblema(ruta, leida);
    EXPECT_EQ(leida.Celda(1, 1), utf8);

    // Numbers of 100,000 characters: beyond the range fails, below it
    // underflows to 0, an integer of that length fails naming its side.
    Matriz100 P{};
    std::string mensaje;
    const std::string grande = "1" + std::string(99999, '0');
    EXPECT_EQ(ErrorDe([&] { ValidarMatriz(HojaDe({{grande.c_str()}}), P, '.', mensaje); }),
              "'" + grande.substr(0, 60) + "…' is not a valid floating point value");
    const std::string diminuto = "0." + std::string(99997, '0') + "1";
    EXPECT_FALSE(ValidarMatriz(HojaDe({{diminuto.c_str()}}), P, '.', mensaje));
    EXPECT_EQ(P[0][0], 0.0);
    EXPECT_EQ(mensaje, "Las probabilidades de transición de 1 paso del estado e1 no suman 1");
    const std::string fraccion = std::string(100000, '9') + "/1";
    EXPECT_EQ(ErrorDe([&] { ValidarMatriz(HojaDe({{fraccion.c_str()}}), P, '.', mensaje); }),
              "''" + std::string(60, '9') + "…'' is not a valid integer value");
    const std::string uno = "0" + std::string(99998, '0') + "1";
    EXPECT_TRUE(ValidarMatriz(HojaDe({{uno.c_str()}}), P, '.', mensaje));
}

TEST_F(EntradaMalaFichero, UTF8InvalidoEnCeldas)
{
    // The reader takes any byte as Windows-1252, so what it gives back is
    // always valid UTF-8, and writing it again restores the bytes.
    {
        const std::string bytes = "1\r\n\xC3\x28\xFF\x81\xE2\x82\r\n";
        Hoja hoja;
        LeerProblemaDeBytes(bytes, hoja);
        EXPECT_EQ(hoja.Celda(1, 1), "\xC3\x83(\xC3\xBF\xC2\x81\xC3\xA2\xE2\x80\x9A");
        EXPECT_EQ(SerializarProblema(hoja), bytes);
    }
    // Texts typed or pasted into the sheet that are not UTF-8: the writer
    // puts "?" in place of each bad sequence and the file reads back as that.
    struct Caso {
        const char* celda;
        const char* escrito;
    };
    const Caso casos[] = {
        {"\xC3\x28", "?("}, // a lead byte without its continuation
        {"a\xFF"
         "b",
         "a?b"},                   // a byte that never occurs in UTF-8
        {"0.5\xE2\x82", "0.5?"},   // cut short at the end
        {"\x80x", "?x"},           // a continuation byte alone
        {"\xED\xA0\x80", "?"},     // an encoded surrogate
        {"\xF4\x90\x80\x80", "?"}, // beyond U+10FFFF
        {"\xE2\x82\xAC", "\x80"},  // valid: the euro sign is one byte
    };
    for (const Caso& c : casos) {
        Hoja hoja = HojaDe({{c.celda}});
        const std::string ruta = Ruta("utf8.pcm");
        EscribirProblema(ruta, hoja);
        EXPECT_EQ(Leer(ruta), "1\r\n"s + c.escrito + "\r\n") << c.celda;
        Hoja leida;
        LeerProblema(ruta, leida);
        EXPECT_EQ(SerializarProblema(leida), "1\r\n"s + c.escrito + "\r\n") << c.celda;
    }
}

// ---- Cell texts as numbers --------------------------------------------------

// Every message that quotes a typed text quotes it through Citar, so a value
// of 120 kB makes a message of one short line, not of 120 kB.
TEST(EntradaMalaCeldas, LosMensajesCitanCorto)
{
    const std::string negativo = "-0.1" + std::string(120000, '0');
    const std::string cita = Citar(negativo);
    ASSERT_EQ(cita, "-0.1" + std::string(56, '0') + "…");
    const struct {
        const char* nombre;
        std::function<std::string()> mensaje;
        std::string esperado;
    } casos[] = {
        {"initial distribution", [&] { return ErrorDe([&] { LeerDistribucionTexto("0.5 0.6 " + negativo, 3, '.'); }); },
         "La probabilidad inicial de e3 es negativa (" + cita + ")"},
        {"negative cell",
         [&] {
             Matriz100 p{};
             std::string mensaje;
             EXPECT_FALSE(ValidarEstocastica(HojaDe({{"1.1", negativo}, {"0", "1"}}), p, '.', mensaje));
             return mensaje;
         },
         "La probabilidad de pasar de e1 a e2 es negativa (" + cita +
             "): este análisis necesita que todas las probabilidades sean 0 o mayores"},
        {"real", [&] { return ErrorDe([&] { StrToFloat(negativo + "x", '.'); }); },
         "'" + cita + "' is not a valid floating point value"},
        {"integer", [&] { return ErrorDe([&] { StrToInt(negativo); }); },
         "''" + cita + "'' is not a valid integer value"},
    };
    for (const auto& c : casos) {
        const std::string mensaje = c.mensaje();
        EXPECT_EQ(mensaje, c.esperado) << c.nombre;
        EXPECT_LT(mensaje.size(), 200u) << c.nombre;
    }
}

TEST(EntradaMalaCeldas, ExponentesFueraDelRangoDeLosDobles)
{
    struct Caso {
        const char* texto;
        const char* error; // null: converts; the value is `valor`
        double valor;
    };
    const Caso casos[] = {
        {"1e309", "'1e309' is not a valid floating point value", 0},
        {"-1E400", "'-1E400' is not a valid floating point value", 0},
        {"1.8e308", "'1.8e308' is not a valid floating point value", 0},
        {"1e99999999999999999999", "'1e99999999999999999999' is not a valid floating point value", 0},
        {"0,1e309", nullptr, 1e308},
        {"1e-400", nullptr, 0},
        {"-1e-99999999999999999999", nullptr, -0.0},
        {"4.9e-324", nullptr, 4.9e-324},
        {"1e", "'1e' is not a valid floating point value", 0},
        {"1e+", "'1e+' is not a valid floating point value", 0},
        {"inf", "'inf' is not a valid floating point value", 0},
        {"NaN", "'NaN' is not a valid floating point value", 0},
        {"0x1p3", "'0x1p3' is not a valid floating point value", 0},
        {"2147483647/2147483647", nullptr, 1},
        {"-2147483648/-2147483648", nullptr, 1},
        {"1/2147483648", "''2147483648'' is not a valid integer value", 0},
        {"1/0", "Floating point division by zero", 0},
        {"0/0", "Invalid floating point operation", 0},
    };
    for (const char sep : {'.', ','}) {
        for (const Caso& c : casos) {
            Matriz100 P{};
            P[0][0] = 42;
            if (c.error) {
                // A decimal that fails either way is reported as it stands
                // after its one separator swap, whatever the locale's.
                std::string error = c.error;
                const std::size_t fin = error.find(" is not");
                if (error[1] != '\'') {
                    if (const std::size_t coma = error.find(','); coma < fin)
                        error[coma] = '.';
                    else if (const std::size_t punto = error.find('.'); punto < fin)
                        error[punto] = ',';
                }
                EXPECT_EQ(ErrorDe([&] { LeerMatriz(HojaDe({{c.texto}}), P, sep); }), error)
                    << c.texto << " sep " << sep;
                EXPECT_EQ(P[0][0], 42) << c.texto; // the failing entry keeps its value
            } else {
                EXPECT_NO_THROW(LeerMatriz(HojaDe({{c.texto}}), P, sep)) << c.texto;
                EXPECT_DOUBLE_EQ(P[0][0], c.valor) << c.texto;
            }
        }
    }
}

TEST(EntradaMalaCeldas, EntradasQueDesbordanEnLasPotencias)
{
    // Each row sums to 1, so the validation passes; the squares of its
    // entries lie beyond the double range.
    for (const char* grande : {"1e300", "1e200", "1.7e308"}) {
        const std::string menos = "-"s + grande;
        const Hoja hoja = HojaDe({{grande, menos.c_str(), "1"}, {"0", "1", "0"}, {"0", "0", "1"}});
        Analisis a('.');
        std::string mensaje;
        ASSERT_TRUE(ValidarMatriz(hoja, a.MatrizP(), '.', mensaje)) << grande;
        const std::string desbordamiento = "Floating point overflow";
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "matrix", hoja, {"2"}); }), desbordamiento) << grande;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "matrix", hoja, {"1000000"}); }), desbordamiento) << grande;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "prob", hoja, {"1", "1", "2"}); }), desbordamiento) << grande;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "first-passage", hoja, {"1", "2", "3"}); }), desbordamiento) << grande;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "classify", hoja); }), desbordamiento) << grande;
        // The linear systems end in the solver's own errors, never in a
        // report of infinities.
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "steady", hoja); }), "Invalid floating point operation") << grande;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "mean-times", hoja); }), "Floating point division by zero") << grande;
    }
}

TEST(EntradaMalaCeldas, EstadosFueraDeUnoAM)
{
    // Every text for i or j that is not a state of the 3-state sheet.
    const std::string noExiste = " no existe: los estados van de 1 a 3";
    struct Caso {
        std::string texto;
        std::string origen;  // message when it is the origin
        std::string destino; // message when it is the destination
    };
    const auto rango = [&](const std::string& n) {
        return Caso{"", "El estado de origen " + n + noExiste, "El estado de destino " + n + noExiste};
    };
    const auto conversion = [](const std::string& t) {
        const std::string m = "''" + t + "'' is not a valid integer value";
        return Caso{t, m, m};
    };
    std::vector<Caso> casos;
    for (const auto& [texto, numero] :
         std::initializer_list<std::pair<const char*, const char*>>{{"0", "0"},
                                                                    {"-1", "-1"},
                                                                    {"4", "4"},
                                                                    {"100", "100"},
                                                                    {"2147483647", "2147483647"},
                                                                    {"-2147483648", "-2147483648"},
                                                                    {"$7FFFFFFF", "2147483647"},
                                                                    {"0x4", "4"},
                                                                    {"-0", "0"},
                                                                    {" 4", "4"},
                                                                    {"+04", "4"}}) {
        Caso c = rango(numero);
        c.texto = texto;
        casos.push_back(c);
    }
    // "e1" names state 1; "e4" names none of the three.
    for (const char* t : {"", " ", "1 ", "e4", "1.0", "1,0", "2147483648", "-2147483649", "1/2", "uno", "\xC3\xB1", "$",
                          "0x", "$100000000"})
        casos.push_back(conversion(t));

    const Hoja hoja = HojaDe({{"1/2", "1/4", "1/4"}, {"0,5", "0", "0.5"}, {"1/3", "1/3", "1/3"}});
    Analisis a('.');
    for (const Caso& c : casos) {
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "prob", hoja, {c.texto, "1", "2"}); }), c.origen) << c.texto;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "prob", hoja, {"1", c.texto, "2"}); }), c.destino) << c.texto;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "first-passage", hoja, {c.texto, "1", "2"}); }), c.origen) << c.texto;
        EXPECT_EQ(ErrorDe([&] { Analizar(a, "first-passage", hoja, {"1", c.texto, "2"}); }), c.destino) << c.texto;
    }
}

// ---- A save that fails half-way ---------------------------------------------

TEST_F(EntradaMalaFichero, GuardadoInterrumpidoNoDestruyeElFicheroAnterior)
{
    // Writing a sheet larger than the 4 KiB the process may write fails in
    // mid-write.
    const std::string ruta = Ruta("problema.pcm");
    const std::string previo = "2\r\n0.5\t0.5\r\n1/3\t2/3\r\n";
    Escribir(ruta, previo);

    Hoja grande;
    grande.Redimensionar(100);
    grande.RotularMatriz();
    for (int f = 1; f <= 100; ++f)
        for (int c = 1; c <= 100; ++c)
            grande.PonerCelda(c, f, "0.01");

    std::string error;
    {
        const LimiteDeEscritura limite(4096);
        ASSERT_TRUE(limite.Activo());
        try {
            EscribirProblema(ruta, grande);
            error = "(sin error)";
        } catch (const EInOutError& e) {
            error = e.what();
        } catch (const Error& e) {
            error = "other error: "s + e.what();
        }
    }

    EXPECT_EQ(error.rfind("I/O error ", 0), 0u) << error;
    EXPECT_EQ(Leer(ruta), previo);
    EXPECT_EQ(Contenido(), std::vector<std::string>{"problema.pcm"}); // no temporary file left
}

} // namespace
} // namespace quenfor

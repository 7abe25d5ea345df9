/*
 * Computes a SHA-256 digest of a QString and returns it as 64 lowercase hex characters.
 * ConvertToWordArray turns the text into padded 32-bit big-endian words. SHA256 then processes
 * them in blocks of 16 words, using the rotate, shift and mixing helpers, and adds each block's
 * result into the running state h.
 */
#include "CSHA256.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <array>

namespace {

// Constantes de ronda de SHA-256 (FIPS 180-2, 4.2.2).
constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Valores iniciales del resumen (FIPS 180-2, 5.3.2).
constexpr std::array<std::uint32_t, 8> H0 = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// Kept out of line and marked cold, so the throw does not bloat the inlined helpers that run on
// every round.
[[noreturn, gnu::noinline, gnu::cold]] void desbordamiento()
{
    throw plataforma::ErrorPrograma(plataforma::NumError::Desbordamiento);
}

inline void compruebaBits(int bits)
{
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined in C++. That
    // range raises the overflow error instead.
    if (bits < 0 || bits > 31) [[unlikely]]
        desbordamiento();
}

} // namespace

// Los ayudantes son "inline": en una biblioteca con código independiente de la
// posición, si no, cada uno sería una llamada en cada ronda.
inline std::uint32_t CSHA256::LShift(std::uint32_t valor, int bits)
{
    compruebaBits(bits);
    return valor << bits;
}

inline std::uint32_t CSHA256::RShift(std::uint32_t valor, int bits)
{
    compruebaBits(bits);
    return valor >> bits;
}

inline std::uint32_t CSHA256::RotateRight(std::uint32_t valor, int bits)
{
    compruebaBits(bits);
    // A count of 0 is handled apart because the left shift would otherwise be 32 bits, which
    // compruebaBits rejects.
    return bits == 0 ? valor : (RShift(valor, bits) | LShift(valor, 32 - bits));
}

inline std::uint32_t CSHA256::AddUnsigned(std::uint32_t a, std::uint32_t b)
{
    return a + b; // aritmética sin signo: módulo 2^32
}

inline std::uint32_t CSHA256::Ch(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & y) ^ (~x & z);
}

inline std::uint32_t CSHA256::Maj(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x & y) ^ (x & z) ^ (y & z);
}

inline std::uint32_t CSHA256::Sigma0(std::uint32_t x)
{
    return RotateRight(x, 2) ^ RotateRight(x, 13) ^ RotateRight(x, 22);
}

inline std::uint32_t CSHA256::Sigma1(std::uint32_t x)
{
    return RotateRight(x, 6) ^ RotateRight(x, 11) ^ RotateRight(x, 25);
}

inline std::uint32_t CSHA256::Gamma0(std::uint32_t x)
{
    return RotateRight(x, 7) ^ RotateRight(x, 18) ^ RShift(x, 3);
}

inline std::uint32_t CSHA256::Gamma1(std::uint32_t x)
{
    return RotateRight(x, 17) ^ RotateRight(x, 19) ^ RShift(x, 10);
}

std::vector<std::uint32_t> CSHA256::ConvertToWordArray(const QString& sMessage)
{
    const auto longitud = static_cast<std::size_t>(sMessage.size());
    // The count leaves room for the data, the 0x80 byte and the 8-byte length. For example, 55
    // characters need 16 words, while 56 need 32 because the length no longer fits in the first
    // block.
    const std::size_t palabras = ((longitud + 8) / 64 + 1) * 16;
    std::vector<std::uint32_t> mensaje(palabras, 0);

    auto poneByte = [&mensaje](std::size_t i, std::uint32_t byte) {
        // Bytes are packed big-endian: byte i goes into word i/4, and i%4 == 0 lands in bits
        // 24..31.
        mensaje[i / 4] |= LShift(byte, static_cast<int>(24 - 8 * (i % 4)));
    };
    for (std::size_t i = 0; i < longitud; ++i)
        poneByte(i, sMessage.at(static_cast<qsizetype>(i)).unicode() & 0xFFu);
    poneByte(longitud, 0x80);

    const std::uint64_t bitsMensaje = static_cast<std::uint64_t>(longitud) * 8;
    // The bit length goes in the last two words, high half first. For example, 3 characters store
    // 0 and 24.
    mensaje[palabras - 2] = static_cast<std::uint32_t>(bitsMensaje >> 32);
    mensaje[palabras - 1] = static_cast<std::uint32_t>(bitsMensaje);
    return mensaje;
}

QString CSHA256::SHA256(const QString& sMessage) const
{
    const std::vector<std::uint32_t> mensaje = ConvertToWordArray(sMessage);
    std::array<std::uint32_t, 8> h = H0;
    std::array<std::uint32_t, 64> w{};

    for (std::size_t bloque = 0; bloque < mensaje.size(); bloque += 16) {
        for (int t = 0; t < 16; ++t)
            w[t] = mensaje[bloque + static_cast<std::size_t>(t)];
        // The first 16 schedule words are the block itself, and the other 48 are derived from
        // earlier words with Gamma0/Gamma1.
        for (int t = 16; t < 64; ++t)
            w[t] = AddUnsigned(AddUnsigned(Gamma1(w[t - 2]), w[t - 7]), AddUnsigned(Gamma0(w[t - 15]), w[t - 16]));

        auto [a, b, c, d, e, f, g, hh] = h;
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t t1 = AddUnsigned(AddUnsigned(AddUnsigned(hh, Sigma1(e)), AddUnsigned(Ch(e, f, g), K[t])), w[t]);
            const std::uint32_t t2 = AddUnsigned(Sigma0(a), Maj(a, b, c));
            hh = g;
            g = f;
            f = e;
            e = AddUnsigned(d, t1);
            d = c;
            c = b;
            b = a;
            a = AddUnsigned(t1, t2);
        }
        const std::array<std::uint32_t, 8> ronda = {a, b, c, d, e, f, g, hh};
        // The block's working variables are added into the running state modulo 2^32, which chains
        // the blocks together.
        for (std::size_t i = 0; i < 8; ++i)
            h[i] = AddUnsigned(h[i], ronda[i]);
    }

    static constexpr char kHex[] = "0123456789abcdef";
    QString resumen(64, Qt::Uninitialized);
    QChar* destino = resumen.data();
    // Each word yields 8 hex digits, most significant nibble first, and 8 words give exactly the
    // 64 characters reserved.
    for (const std::uint32_t palabra : h)
        for (int desplazamiento = 28; desplazamiento >= 0; desplazamiento -= 4)
            *destino++ = QLatin1Char(kHex[(palabra >> desplazamiento) & 0xF]);
    return resumen;
}

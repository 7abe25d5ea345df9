#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Resumen SHA-256 de un texto, tomado a un byte por carácter: el byte bajo de
// cada carácter (el alto se pierde, así que "€" y "¬" resumen igual).
class CSHA256 {
public:
    // Los 64 caracteres hexadecimales del resumen, en minúsculas.
    QString SHA256(const QString& sMessage) const;

private:
    // Desplazamientos de 0 a 31 bits; cualquier otro es el error de desbordamiento.
    static std::uint32_t LShift(std::uint32_t valor, int bits);
    static std::uint32_t RShift(std::uint32_t valor, int bits);
    static std::uint32_t RotateRight(std::uint32_t valor, int bits);
    static std::uint32_t AddUnsigned(std::uint32_t a, std::uint32_t b);

    static std::uint32_t Ch(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    static std::uint32_t Maj(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    static std::uint32_t Sigma0(std::uint32_t x);
    static std::uint32_t Sigma1(std::uint32_t x);
    static std::uint32_t Gamma0(std::uint32_t x);
    static std::uint32_t Gamma1(std::uint32_t x);

    // Mensaje rellenado en palabras de 32 bits, el primer byte el más significativo.
    static std::vector<std::uint32_t> ConvertToWordArray(const QString& sMessage);
};

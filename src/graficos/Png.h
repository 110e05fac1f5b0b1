// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <QImage>

#include <string>

namespace quenfor {

// The PNG file of `imagen` (any format; drawn pictures are RGB32), 8-bit RGB
// without alpha. Throws Error if the encoder fails.
std::string CodificarPng(const QImage& imagen);

} // namespace quenfor

#pragma once
// The program's pictures by resource id, from the program directory
// theApp.m_strAppDir (System/res/<id>.png, see platform/ui/Resource.h). Before the
// program directory is known the executable's folder is used.
#include <QImage>

QImage LoadResImage(int id);

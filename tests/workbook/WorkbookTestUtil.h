#pragma once
// Helpers of the workbook tests: hand-made packages, and the independent readers
// (openpyxl under Debian's own Python, LibreOffice headless with a private profile).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>

#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/ZipPackage.h"
#include "support/TestSupport.h"

namespace wbtest {

inline QString TemplatePath() {
    return testsupport::DistDir() + QStringLiteral("/System/test.xlsx");
}

// A package of the parts given (name -> XML text), with the usual package and workbook
// relationships unless the parts bring their own.
inline QByteArray MakeXlsx(std::map<QString, QByteArray> parts) {
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
    parts.try_emplace(QStringLiteral("[Content_Types].xml"),
                      "<?xml version=\"1.0\"?><Types "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    parts.try_emplace(QStringLiteral("_rels/.rels"),
                      "<Relationships " + ns +
                          "><Relationship Id=\"rId1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.try_emplace(QStringLiteral("xl/workbook.xml"),
                      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    parts.try_emplace(
        QStringLiteral("xl/_rels/workbook.xml.rels"),
        "<Relationships " + ns +
            "><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>");
    std::vector<std::pair<QString, QByteArray>> list(parts.begin(), parts.end());
    QByteArray archive;
    EXPECT_TRUE(workbook::ZipPackage::Write(list, &archive));
    return archive;
}

// A sheet part with the given sheetData content.
inline QByteArray SheetXml(const QByteArray& sheetData) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           sheetData + "</sheetData></worksheet>";
}

// One cell of a flat OpenDocument sheet (FlatOds) with its attributes and shown text
// (none: a cell without a paragraph, which an empty cell or a formula's needs).
inline QByteArray OdsCell(const char* attributes, const QByteArray& shown) {
    if (shown.isEmpty())
        return QByteArray("<table:table-cell ") + attributes + "/>";
    return QByteArray("<table:table-cell ") + attributes + "><text:p>" + shown +
           "</text:p></table:table-cell>";
}

// A flat OpenDocument spreadsheet (.fods) whose sheet Sheet1 holds the table rows given,
// with the cell styles "cd" (a date), "cdt" (a date with a time), "ct" (a time), "cdur"
// (a duration, [HH]:MM:SS) and "cb" (a boolean). LibreOffice converts it to .xls and
// .xlsx; a formula given without a result is computed on the way.
inline QByteArray FlatOds(const QByteArray& rows) {
    return R"a(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="Nd"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<number:date-style style:name="Ndt"><number:year number:style="long"/><number:text>-</number:text>
<number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/>
<number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text>
<number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:date-style>
<number:time-style style:name="Nt"><number:hours number:style="long"/><number:text>:</number:text>
<number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<number:time-style style:name="Ndur" number:truncate-on-overflow="false"><number:hours number:style="long"/>
<number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text>
<number:seconds number:style="long"/></number:time-style>
<number:boolean-style style:name="Nb"><number:boolean/></number:boolean-style>
<style:style style:name="cd" style:family="table-cell" style:data-style-name="Nd"/>
<style:style style:name="cdt" style:family="table-cell" style:data-style-name="Ndt"/>
<style:style style:name="ct" style:family="table-cell" style:data-style-name="Nt"/>
<style:style style:name="cdur" style:family="table-cell" style:data-style-name="Ndur"/>
<style:style style:name="cb" style:family="table-cell" style:data-style-name="Nb"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Sheet1">)a" +
           rows + "</table:table></office:spreadsheet></office:body></office:document>";
}

// Debian's own Python, which has python3-openpyxl (another python3 may be first on the PATH).
inline QString DebianPython() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QString();
}

// Runs a Python script with arguments; returns its standard output (failure: empty, and
// a test failure with the error output).
inline QByteArray RunPython(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(DebianPython(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

inline bool HaveOpenpyxl() {
    if (DebianPython().isEmpty())
        return false;
    QProcess p;
    p.start(DebianPython(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Every cell of sheet Sheet1 as openpyxl reads it: coordinate -> {value, type, align}.
inline QJsonObject OpenpyxlCells(const QString& path) {
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Sheet1"]
out = {"sheets": wb.sheetnames, "cells": {}}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            out["cells"][c.coordinate] = {"value": c.value if isinstance(c.value, str) else repr(c.value),
                                          "type": c.data_type, "align": c.alignment.horizontal}
print(json.dumps(out))
)");
    return QJsonDocument::fromJson(RunPython(script, {path})).object();
}

class LibreOffice {
public:
    LibreOffice() : m_soffice(QStandardPaths::findExecutable(QStringLiteral("soffice"))) {}
    bool Present() const { return !m_soffice.isEmpty(); }

    // Converts the file with soffice into the format ("csv", "xlsx:Calc MS Excel 2007 XML",
    // "xls:MS Excel 97"); returns the path of the result, empty on failure.
    QString Convert(const QString& input, const QString& format, const QString& outName = QString()) {
        const QString outDir = m_dir.filePath(QStringLiteral("out"));
        QDir().mkpath(outDir);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // A private profile, so that no other instance or user setting takes part.
        p.start(m_soffice,
                {QStringLiteral("-env:UserInstallation=") +
                     QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                 format, QStringLiteral("--outdir"), outDir, input});
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "soffice did not finish";
            return {};
        }
        const QString ext = format.section(QLatin1Char(':'), 0, 0);
        const QString out =
            outDir + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + ext;
        if (!QFile::exists(out)) {
            ADD_FAILURE() << "soffice made no " << ext.toStdString() << ": " << p.readAll().toStdString();
            return {};
        }
        if (outName.isEmpty())
            return out;
        const QString renamed = outDir + QLatin1Char('/') + outName;
        QFile::remove(renamed);
        QFile::rename(out, renamed);
        return renamed;
    }

private:
    QString m_soffice;
    QTemporaryDir m_dir;
};

} // namespace wbtest

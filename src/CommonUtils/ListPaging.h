#pragma once

#include "RemoteModel.h"

#include <QJsonValue>
#include <QtGlobal>

// The page counter of a list that loads further pages on a pull-up and starts again on a
// pull-down. The counter grows before a page is asked for; a failed page puts it back, so the
// next pull-up asks for the same page instead of skipping it.
class ListPaging
{
public:
    quint64 pageCount = 1;  // the page to ask for
    quint64 lTotalPage = 0; // totalPage of the last reply

    void startOver()
    {
        m_beforeStartOver = pageCount;
        pageCount = 1;
    }
    // A pull-down that failed leaves the rows it meant to replace: the counter goes back to the
    // pages they hold, so a pull-up neither repeats them nor skips one.
    void startOverFailed() { pageCount = m_beforeStartOver; }
    // True (and the counter moved on) when a further page exists.
    bool nextPage()
    {
        if (pageCount >= lTotalPage)
            return false;
        ++pageCount;
        return true;
    }
    void pageFailed()
    {
        if (pageCount > 1)
            --pageCount;
    }
    // totalPage of a reply: a positive whole number, as number or text; anything else is 0.
    void readTotal(const QJsonValue &totalPage) { lTotalPage = RecordJson::wholeNumber(totalPage); }

private:
    quint64 m_beforeStartOver = 1;
};

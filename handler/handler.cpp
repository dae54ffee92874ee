#include "handler/handler.h"

#include <cstring>

void CHandler::SetName(const char* name)
{
    const size_t len = std::strlen(name);
    m_sName = new char[len + 1];  // lives as long as the handler: the whole run
    std::memcpy(m_sName, name, len + 1);
}

int CHandler::GetControl(float&, float&, float&)
{
    return 0;
}

void CHandler::Install() {}

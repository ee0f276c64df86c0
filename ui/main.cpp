#include "message_browser.h"

int main()
{
    cartivo::MessageBrowser browser;
    return browser.pick("Amizade").empty() ? 1 : 0;
}

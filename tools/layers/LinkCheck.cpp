// Linked with every object of one folder's library and only the libraries that folder uses: the
// link fails on a call into a folder above it, which no include gave away.
int main()
{
    return 0;
}

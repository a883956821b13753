# Not a stage: the reader of ctest's JUnit reports (ctest --output-junit)
# that CI's scripts share, as
#   perl -I.ci -MJUnit -e '... for (testcases($file)) { my ($name, $attributes, $body) = @$_; ... }'
package JUnit;
use strict;
use warnings;
use Exporter 'import';
our @EXPORT = qw(text testcases);

# XML text with its entities replaced by the characters they stand for;
# &amp; last, so that an escaped entity stays what it spells.
sub text {
  my $s = shift;
  $s =~ s/&lt;/</g; $s =~ s/&gt;/>/g; $s =~ s/&quot;/"/g;
  $s =~ s/&apos;/\x27/g;
  $s =~ s/&#x([0-9a-fA-F]+);/chr(hex $1)/ge; $s =~ s/&#([0-9]+);/chr $1/ge;
  $s =~ s/&amp;/&/g;
  return $s;
}

# One [NAME, ATTRIBUTES, BODY] for each <testcase> of the report, in its
# order: NAME as text, the other attributes and the body as they stand in
# the file. Dies when the file cannot be read.
sub testcases {
  my $file = shift;
  open my $j, "<", $file or die "$file: $!\n";
  local $/;
  my $x = <$j>;
  my @cases;
  while ($x =~ m{<testcase\s+name="([^"]*)"([^>]*)>(.*?)</testcase>}sg) {
    push @cases, [text($1), $2, $3];
  }
  return @cases;
}

1;
